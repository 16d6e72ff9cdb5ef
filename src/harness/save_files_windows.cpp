#include "harness/save_files.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace qm {

namespace fs = std::filesystem;

const char* const kSavesFolderText = "%APPDATA%\\quillmarsh\\saves\\";

// The user's own roaming application data, as wide text from the system:
// the environment of the POSIX half has no say here.
fs::path gameSaveFolder(const fs::path& gameDir, const EnvironmentLookup&) {
  PWSTR appData = nullptr;
  fs::path folder;
  if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &appData) == S_OK)
    folder = fs::path(appData) / "quillmarsh" / "saves" / gameSaveId(gameDir);
  ::CoTaskMemFree(appData);
  return folder;
}

}  // namespace qm
