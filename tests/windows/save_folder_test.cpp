// The saved states' folder on Windows: the user's roaming application data,
// whatever HOME and the XDG variables say.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "harness/save_files.h"

namespace qm {
namespace {

TEST(WindowsSaveFolder, IsUnderTheUsersRoamingApplicationDataWhateverTheEnvironmentSays) {
  PWSTR appData = nullptr;
  ASSERT_EQ(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &appData), S_OK);
  const std::filesystem::path game = std::filesystem::temp_directory_path() / "Some Game";
  const std::filesystem::path expected = std::filesystem::path(appData) / "quillmarsh" / "saves" / gameSaveId(game);
  ::CoTaskMemFree(appData);
  EXPECT_EQ(gameSaveFolder(game, [](const char*) -> const char* { return nullptr; }), expected);
  EXPECT_EQ(gameSaveFolder(game, [](const char*) -> const char* { return "/home/someone"; }), expected);
  EXPECT_TRUE(expected.is_absolute());
  EXPECT_EQ(gameSaveId(game).rfind("some-game-", 0), 0u);
}

}  // namespace
}  // namespace qm
