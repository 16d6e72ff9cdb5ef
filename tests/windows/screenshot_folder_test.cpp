// F12's folder on Windows: the user's own Pictures folder, whatever HOME and
// the XDG variables say.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "files/png/screenshot_folder.h"

namespace qm {
namespace {

TEST(WindowsScreenshotFolder, IsTheUsersPicturesFolderWhateverTheEnvironmentSays) {
  PWSTR pictures = nullptr;
  ASSERT_EQ(::SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &pictures), S_OK);
  const std::filesystem::path expected = std::filesystem::path(pictures) / "quillmarsh";
  ::CoTaskMemFree(pictures);
  EXPECT_EQ(defaultScreenshotDir([](const char*) -> const char* { return nullptr; }), expected);
  EXPECT_EQ(defaultScreenshotDir([](const char*) -> const char* { return "/home/someone"; }), expected);
  EXPECT_TRUE(expected.is_absolute());
}

}  // namespace
}  // namespace qm
