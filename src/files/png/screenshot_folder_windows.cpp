#include "files/png/screenshot_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace qm {

// The user's own Pictures folder, wherever the user moved it; the
// environment of the POSIX half has no say here.
std::filesystem::path defaultScreenshotDir(const Environment&) {
  PWSTR pictures = nullptr;
  std::filesystem::path dir;
  if (::SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &pictures) == S_OK)
    dir = std::filesystem::path(pictures) / "quillmarsh";
  ::CoTaskMemFree(pictures);
  return dir;
}

}  // namespace qm
