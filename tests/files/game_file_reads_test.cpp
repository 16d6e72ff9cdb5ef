// Reading a stranger's game folder: what is not a plain file, what is too
// large and what cannot be reached ends with a message naming it, at once.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "files/game_file_errors.h"
#include "files/game_files.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::readingFails;

// Files that GameFiles must refuse are read through readingFails, which returns the error message,
// or an empty string when the read succeeded. The last test builds FatalError directly, since its
// message alone is at issue.
TEST(GameFileReads, FileLargerThanItsFormatIsRefusedUnread) {
  test::TempGameDir dir;
  dir.write("tiles\\title.bmp", "BM");
  fs::resize_file(dir.real("tiles\\title.bmp"), uintmax_t{2} << 30);  // sparse: costs no disk
  const GameFiles files(dir.path());
  // The limit is compared with the file's size, 2 << 30 = 2147483648, before any bytes are read
  // into memory.
  EXPECT_EQ(readingFails(files, "tiles\\title.bmp", 1 << 20),
            "file access error: tiles\\title.bmp (2147483648 bytes, more than the 1048576 this file may hold)");
  dir.write("tiles\\small.bmp", std::string(100, 'x'));
  // The limit is inclusive: 100 bytes pass under a limit of 100 and fail under 99.
  EXPECT_EQ(readingFails(files, "tiles\\small.bmp", 100), "");
  EXPECT_NE(readingFails(files, "tiles\\small.bmp", 99), "");
}

// Each link names the other, so following them never arrives at a file.
TEST(GameFileReads, LinkLoopIsCalledSo) {
  QM_LINUX_ONLY("links the test makes");
  test::TempGameDir dir;
  fs::create_directories(dir.path() / "script");
  fs::create_symlink("b.txt", dir.path() / "script" / "a.txt");
  fs::create_symlink("a.txt", dir.path() / "script" / "b.txt");
  EXPECT_EQ(readingFails(GameFiles(dir.path()), "script\\a.txt"), "file access error: script\\a.txt (link loop)");
}

TEST(GameFileReads, NamesInMessagesAreEscapedAndCut) {
  const std::string name = "script\\\x1b[31mred\x7f.txt";
  // Control bytes turn into visible \x escapes, so a name cannot send commands to a terminal; the
  // folder's own backslash stays single.
  EXPECT_EQ(std::string(FatalError(ErrorKind::FileNotFound, name).what()),
            "file not found: script\\\\x1b[31mred\\x7f.txt");
  const std::string longName = "script\\" + std::string(2 << 20, 'a');
  const std::string message = FatalError(ErrorKind::FileNotFound, longName).what();
  // The name is 2 MiB long, yet the message stays below 400 bytes and ends in dots that show the
  // cut.
  EXPECT_LT(message.size(), 400u);
  EXPECT_TRUE(message.ends_with("aaa...")) << message.substr(message.size() - 20);
}

}  // namespace
}  // namespace qm
