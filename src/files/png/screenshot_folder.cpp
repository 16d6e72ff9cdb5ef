#include "files/png/screenshot_folder.h"

#include <ctime>
#include <set>
#include <system_error>

#include "core/fatal_error.h"
#include "core/lower_case.h"
#include "files/game_files.h"
#include "files/png/png_writer.h"

namespace qm {

namespace fs = std::filesystem;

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
