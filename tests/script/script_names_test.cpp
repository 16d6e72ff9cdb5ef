// File names that come from script text never lead out of the game folder:
// every spelling of "up", "absolute" or "another drive" is refused before a
// file is touched, and links inside the folder that point out are refused
// when followed.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "script/commands.h"
#include "script/script_runner.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Refused wherever they stand in a name.
const char* const kLeavingNames[] = {
    "..\\mainscr.txt", "../mainscr.txt", "..\\..\\etc\\passwd", "sub\\..\\..\\x", "sub/..\\..\\x", "sub\\../../x",
    "\\etc\\passwd",    "/etc/passwd",    "\\/etc",             "c:\\x",         "C:x",          "a\\\\b",
    "a//b",             ".\\x",
};
// Refused as whole names; a picture name gets ".bmp" behind it and is then
// a plain name ("a\\..bmp").
const char* const kLeavingAtTheEnd[] = {"a\\.", "a/", "..", "x\\.."};

// Runs a main script made of one line; returns the fatal error it ended with.
std::optional<FatalError> runOneLine(test::HeadlessGame& game, const std::string& line) {
  game.dir.write("script\\mainscr.txt", line + "\r\n");
  testing::internal::CaptureStderr();
  std::optional<FatalError> error;
  try {
    runScript(game.g());
  } catch (const FatalError& e) {
    error = e;
  }
  testing::internal::GetCapturedStderr();
  return error;
}

TEST(ScriptNames, SwitchscriptNamesLeavingTheFolderAreRefused) {
  std::vector<const char*> names(std::begin(kLeavingNames), std::end(kLeavingNames));
  names.insert(names.end(), std::begin(kLeavingAtTheEnd), std::end(kLeavingAtTheEnd));
  for (const char* name : names) {
    SCOPED_TRACE(name);
    test::HeadlessGame game;
    std::optional<FatalError> error = runOneLine(game, std::string("switchscript (") + name + ")");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), ErrorKind::FileNotFound);
    EXPECT_EQ(game.g().lokal[1], 0);
  }
}

TEST(ScriptNames, DisplayimageNamesLeavingTheFolderAreRefused) {
  for (const char* name : kLeavingNames) {
    SCOPED_TRACE(name);
    test::HeadlessGame game;
    try {
      executeCommand(game.g(), std::string("displayimage ") + name);
      ADD_FAILURE() << "not refused";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
    }
  }
}

TEST(ScriptNames, SwitchscriptThroughALinkLeadingOutIsRefused) {
  QM_LINUX_ONLY("links made by the test");
  test::TempGameDir outside;
  outside.write("evil.txt", "lokal (1)=1\r\n");
  test::HeadlessGame game;
  fs::create_directories(game.dir.path() / "script");
  fs::create_symlink(outside.path() / "evil.txt", game.dir.path() / "script" / "evil.txt");
  fs::create_directory_symlink(outside.path(), game.dir.path() / "script" / "out");
  for (const char* line : {"switchscript (evil.txt)", "switchscript (OUT\\evil.txt)", "switchscript (out/evil.txt)"}) {
    SCOPED_TRACE(line);
    std::optional<FatalError> error = runOneLine(game, line);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), ErrorKind::FileAccess);
    EXPECT_EQ(game.g().lokal[1], 0);
  }
}

TEST(ScriptNames, SwitchscriptInsideTheFolderWhateverTheSeparatorOrCase) {
  for (const char* line : {"switchscript (sub\\Next.txt)", "switchscript (SUB/next.TXT)"}) {
    SCOPED_TRACE(line);
    test::HeadlessGame game;
    game.dir.write("script\\sub\\next.txt", "lokal (1)=1\r\n");
    EXPECT_FALSE(runOneLine(game, line).has_value());
    EXPECT_EQ(game.g().lokal[1], 1);
  }
}

}  // namespace
}  // namespace qm
