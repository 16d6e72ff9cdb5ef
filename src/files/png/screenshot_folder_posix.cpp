/*
 * Picks the screenshot folder from the environment, then from user-dirs.dirs, then as a default
 * under the home; the path is empty when HOME is needed but not absolute.
 */
#include "files/png/screenshot_folder.h"

#include <fstream>
#include <system_error>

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
    // The size test keeps the opening quote from passing as the closing one: a line that ends
    // right after it is skipped.
    if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // The slash is skipped too, since joining an absolute path would drop home: $HOME/Pics leaves
    // Pics, and $HOME alone leaves nothing.
    if (value.compare(0, 5, "$HOME") == 0) return home / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    // Other relative values are passed over and the search goes on.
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

}  // namespace qm
