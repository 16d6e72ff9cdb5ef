#include "new_game.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "art_script.h"
#include "core/fatal_error.h"
#include "core/printable_text.h"
#include "files/atomic_writer.h"
#include "files/unicode_paths.h"
#include "map_source.h"
#include "template_files.h"
#include "tile_numbers.h"
#include "tool_game.h"
#include "world/sheet_conversion.h"
#include "world/sheets.h"
#include "world/tile_map.h"

namespace qm::newgame {

namespace {

namespace fs = std::filesystem;

// The engine reads scripts and number files line by line up to CR: those
// are kept with LF in the template and get CR LF here.
bool needsCrLf(std::string_view name) { return name.starts_with("script/") || name.starts_with("data/"); }

std::string contentOf(const TemplateFile& file) {
  std::string text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  if (!needsCrLf(file.name)) return text;
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

void writeFile(const fs::path& path, std::span<const uint8_t> bytes) {
  fs::create_directories(path.parent_path());
  try {
    writeFileAtomically(path, bytes, SpecialTargets::Refuse);
  } catch (const WriteError& e) {
    throw std::runtime_error("cannot write " + printableName(utf8Name(path)) + " (" + e.what() + ")");
  }
}

void writeFile(const fs::path& path, const std::string& text) {
  writeFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// A link to an empty folder is as good as the folder.
void requireNewFolder(const fs::path& dir) {
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(dir, ec);
  if (!fs::exists(own)) return;
  const fs::file_status target = fs::status(dir, ec);
  if (!fs::is_directory(target)) {
    throw std::runtime_error(printableName(utf8Name(dir)) +
                             (fs::is_symlink(own) && !fs::exists(target) ? " is a link to nothing"
                                                                         : " exists and is not a folder"));
  }
  if (!fs::is_empty(dir, ec) || ec)
    throw std::runtime_error(printableName(utf8Name(dir)) +
                             " is not empty; a new game goes into a new or empty folder");
}

// What a failed run takes away again: the folders it made, or, in a folder
// that was there and empty, everything now in it.
class Undo {
 public:
  explicit Undo(const fs::path& dir) : dir_(dir) {
    std::error_code ec;
    for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
      firstMade_ = p;
      if (p == p.parent_path()) break;
    }
  }
  void done() { done_ = true; }
  ~Undo() {
    if (done_) return;
    std::error_code ec;
    if (!firstMade_.empty()) {
      fs::remove_all(firstMade_, ec);
      return;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec)) fs::remove_all(e.path(), ec);
  }

 private:
  fs::path dir_, firstMade_;
  bool done_ = false;
};

std::vector<std::string> filesBelow(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir).generic_string());
  // Directory order is unspecified; sorting makes the list the same each time.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> writeNewGame(const fs::path& dir) {
  requireNewFolder(dir);
  Undo undo(dir);
  fs::create_directories(dir);
  for (const TemplateFile& file : templateFiles()) writeFile(dir / fs::path(file.name), contentOf(file));
  fs::permissions(dir / "build.sh", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);

  // The same steps as build.sh, in the same order.
  art::ArtScript pictures(dir);
  pictures.run(dir / "art" / "main.art");
  pictures.finish();
  const fs::path map = dir / "maps" / "rpgmap.dat", source = dir / "maps-src" / "world.map";
  writeFile(map, mapFileBytes(mapgen::buildMap(source)));
  // As build.sh leaves it: only a save in the editor makes the map newer than its source.
  fs::last_write_time(map, fs::last_write_time(source));
  try {
    tools::ToolGame game(dir);
    convertSheets(game.g());
    loadTileSheets(game.g());
    game.g().run.platform->setAllColourRegisters(game.g().basePalette);
    tools::writeTileNumbers(game.g(), dir / "art" / "tile-numbers.png");
  } catch (const FatalError& e) {
    throw std::runtime_error(e.what());
  }
  undo.done();
  return filesBelow(dir);
}

}  // namespace qm::newgame
