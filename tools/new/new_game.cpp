#include "new_game.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "art_script.h"
#include "map_source.h"
#include "core/fatal_error.h"
#include "platform/atomic_writer.h"
#include "template_files.h"
#include "tool_game.h"
#include "world/sheet_conversion.h"
#include "world/tile_map.h"

namespace qm::newgame {

namespace {

namespace fs = std::filesystem;

// The engine reads scripts and number files line by line up to CR: those
// are kept with LF in the template and get CR LF here.
bool needsCrLf(std::string_view name) { return name.starts_with("script/") || name.starts_with("data/"); }

std::string replaced(std::string text, const std::string& marker, const std::string& value) {
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

std::string contentOf(const TemplateFile& file, const ToolPaths& tools) {
  std::string text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
  if (needsCrLf(file.name)) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }
  if (file.name == "build.sh") {
    text = replaced(text, "@ART@", tools.art);
    text = replaced(text, "@MAPGEN@", tools.mapgen);
    text = replaced(text, "@CONVERT@", tools.convert);
    text = replaced(text, "@CHECK@", tools.check);
    text = replaced(text, "@BMP@", tools.bmp);
  }
  return text;
}

void writeFile(const fs::path& path, std::span<const uint8_t> bytes) {
  fs::create_directories(path.parent_path());
  try {
    writeFileAtomically(path, bytes, SpecialTargets::Refuse);
  } catch (const WriteError& e) {
    throw std::runtime_error("cannot write " + path.string() + " (" + e.what() + ")");
  }
}

void writeFile(const fs::path& path, const std::string& text) {
  writeFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void requireNewFolder(const fs::path& dir) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(dir, ec))) return;
  if (!fs::is_directory(fs::symlink_status(dir, ec)))
    throw std::runtime_error(dir.string() + " exists and is not a folder");
  if (!fs::is_empty(dir, ec) || ec)
    throw std::runtime_error(dir.string() + " is not empty; a new game goes into a new or empty folder");
}

std::vector<std::string> filesBelow(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> writeNewGame(const fs::path& dir, const ToolPaths& tools) {
  requireNewFolder(dir);
  fs::create_directories(dir);
  for (const TemplateFile& file : templateFiles()) writeFile(dir / fs::path(file.name), contentOf(file, tools));
  fs::permissions(dir / "build.sh", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);

  // The same steps as build.sh, in the same order.
  art::ArtScript pictures(dir);
  pictures.run(dir / "art" / "main.art");
  pictures.finish();
  writeFile(dir / "maps" / "rpgmap.dat", mapFileBytes(mapgen::buildMap(dir / "maps-src" / "world.map")));
  try {
    tools::ToolGame game(dir);
    convertSheets(game.g());
  } catch (const FatalError& e) {
    throw std::runtime_error(e.what());
  }
  return filesBelow(dir);
}

}  // namespace qm::newgame
