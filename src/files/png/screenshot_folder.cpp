#include "files/png/screenshot_folder.h"

#include <ctime>
#include <fstream>
#include <set>
#include <system_error>

#include "core/fatal_error.h"
#include "core/lower_case.h"
#include "files/game_files.h"
#include "files/png/png_writer.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSubfolder = "quillmarsh";

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs, "$HOME" expanded.
fs::path picturesFromUserDirs(const fs::path& home, const Environment& env) {
  const char* config = env("XDG_CONFIG_HOME");
  const fs::path file = (config && *config ? fs::path(config) : home / ".config") / "user-dirs.dirs";
  std::error_code ec;
  // A settings file, not a picture: a few kilobytes at most.
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > 65536) return {};
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.compare(0, 5, "$HOME") == 0) return home / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

}  // namespace

fs::path defaultScreenshotDir(const Environment& env) {
  if (const char* pictures = env("XDG_PICTURES_DIR"); pictures && *pictures == '/') return fs::path(pictures) / kSubfolder;
  const char* home = env("HOME");
  if (!home || *home != '/') return {};
  if (fs::path fromFile = picturesFromUserDirs(home, env); !fromFile.empty()) return fromFile / kSubfolder;
  return fs::path(home) / "Pictures" / kSubfolder;
}

fs::path saveScreenshot(const fs::path& dir, const Screen& screen, const std::array<Rgb6, 256>& registers,
                        int& counter) {
  if (dir.empty()) throw FatalError(ErrorKind::FileAccess, "", "no folder for screenshots: give --screenshot-dir");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw FatalError(ErrorKind::FileAccess, dir.string(), "cannot make the folder: " + ec.message());
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // Names are matched ignoring letter case when written: a name is taken
  // whatever the case of the entry that has it.
  std::set<std::string> taken;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    taken.insert(lowerCased(it->path().filename().string()));
  std::string name;
  do {
    name = "quillmarsh-" + std::string(stamp) + "-" + std::to_string(++counter) + ".png";
  } while (taken.count(name) != 0);
  try {
    // A plain name in a folder that exists: the game files' writer, which
    // writes beside and renames over.
    return GameFiles(dir).writeAtomically(name, encodeScreenPng(screen, registers));
  } catch (const FatalError& e) {
    throw FatalError(ErrorKind::FileAccess, (dir / name).string(), e.what());
  }
}

}  // namespace qm
