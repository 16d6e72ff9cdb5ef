/*
 * Finds the save folder from the environment that is passed in and only builds the path, creating
 * nothing.
 */
#include "harness/save_files.h"

namespace qm {

namespace fs = std::filesystem;

const char* const kSavesFolderText = "$XDG_DATA_HOME/quillmarsh/saves/";

fs::path gameSaveFolder(const fs::path& gameDir, const EnvironmentLookup& env) {
  fs::path base;
  // Only an absolute path counts: an XDG_DATA_HOME of "data" is passed over for HOME, just like an
  // empty one.
  if (const char* data = env("XDG_DATA_HOME"); data && *data == '/')
    base = data;
  else if (const char* home = env("HOME"); home && *home == '/')
    base = fs::path(home) / ".local" / "share";
  else
    return {};
  return base / "quillmarsh" / "saves" / gameSaveId(gameDir);
}

}  // namespace qm
