// Reading a stranger's game folder: what is not a plain file, what is too
// large and what cannot be reached ends with a message naming it, at once.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "files/game_files.h"
#include "support/other_user.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The message reading `name` ends with; empty when it was read.
std::string readingFails(const GameFiles& files, const std::string& name, size_t limit = 1 << 20) {
  try {
    files.readAll(name, limit);
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileAccess) << e.what();
    return e.what();
  }
  return {};
}

TEST(GameFileReads, FifoIsRefusedWithoutWaitingForAWriter) {
  test::TempGameDir dir;
  fs::create_directories(dir.path() / "Script");
  ASSERT_EQ(::mkfifo((dir.path() / "Script" / "mainscr.txt").c_str(), 0600), 0);
  fs::create_symlink("mainscr.txt", dir.path() / "Script" / "alias.txt");
  const GameFiles files(dir.path());
  for (const char* name : {"Script\\mainscr.txt", "script\\MAINSCR.TXT", "script\\alias.txt"})
    EXPECT_EQ(readingFails(files, name), "file access error: " + std::string(name) + " (not a regular file (a FIFO))");
}

TEST(GameFileReads, EndlessDeviceIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  test::TempGameDir dir;
  fs::create_directories(dir.path() / "tiles");
  ASSERT_EQ(::mknod((dir.path() / "tiles" / "title.bmp").c_str(), S_IFCHR | 0666, ::makedev(1, 5)), 0);
  EXPECT_EQ(readingFails(GameFiles(dir.path()), "tiles\\title.bmp"),
            "file access error: tiles\\title.bmp (not a regular file (a character device))");
}

TEST(GameFileReads, FileLargerThanItsFormatIsRefusedUnread) {
  test::TempGameDir dir;
  dir.write("tiles\\title.bmp", "BM");
  fs::resize_file(dir.real("tiles\\title.bmp"), uintmax_t{2} << 30);  // sparse: costs no disk
  const GameFiles files(dir.path());
  EXPECT_EQ(readingFails(files, "tiles\\title.bmp", 1 << 20),
            "file access error: tiles\\title.bmp (2147483648 bytes, more than the 1048576 this file may hold)");
  dir.write("tiles\\small.bmp", std::string(100, 'x'));
  EXPECT_EQ(readingFails(files, "tiles\\small.bmp", 100), "");
  EXPECT_NE(readingFails(files, "tiles\\small.bmp", 99), "");
}

TEST(GameFileReads, LinkLoopIsCalledSo) {
  test::TempGameDir dir;
  fs::create_directories(dir.path() / "script");
  fs::create_symlink("b.txt", dir.path() / "script" / "a.txt");
  fs::create_symlink("a.txt", dir.path() / "script" / "b.txt");
  EXPECT_EQ(readingFails(GameFiles(dir.path()), "script\\a.txt"), "file access error: script\\a.txt (link loop)");
}

TEST(GameFileReads, FolderWithoutSearchPermissionIsCalledSo) {
  test::TempGameDir dir;
  dir.write("tiles\\title.bmp", "BM");
  fs::permissions(dir.path() / "tiles", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  std::string reading, writing;
  {
    test::AsOrdinaryUser user(dir.path());
    const GameFiles files(dir.path());
    reading = readingFails(files, "tiles\\title.bmp");
    try {
      files.writeAtomically("tiles\\tiles.pal", {});
    } catch (const FatalError& e) {
      writing = e.what();
    }
  }
  fs::permissions(dir.path() / "tiles", fs::perms::owner_all);
  const std::string why = " (a folder on the way cannot be searched (" + std::string(std::strerror(EACCES)) + "))";
  EXPECT_EQ(reading, "file access error: tiles\\title.bmp" + why);
  EXPECT_EQ(writing, "file access error: tiles\\tiles.pal (" + std::string(std::strerror(EACCES)) + ")");
}

TEST(GameFileReads, NamesInMessagesAreEscapedAndCut) {
  const std::string name = "script\\\x1b[31mred\x7f.txt";
  EXPECT_EQ(std::string(FatalError(ErrorKind::FileNotFound, name).what()),
            "file not found: script\\\\x1b[31mred\\x7f.txt");
  const std::string longName = "script\\" + std::string(2 << 20, 'a');
  const std::string message = FatalError(ErrorKind::FileNotFound, longName).what();
  EXPECT_LT(message.size(), 400u);
  EXPECT_TRUE(message.ends_with("aaa...")) << message.substr(message.size() - 20);
}

}  // namespace
}  // namespace qm
