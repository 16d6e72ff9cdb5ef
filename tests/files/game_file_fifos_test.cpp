// Game files that are FIFOs or devices: refused at once, never waited on or
// read without end.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "files/game_file_errors.h"
#include "files/game_files.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::kindOf;
using test::readingFails;

// These tests put FIFOs and a device node where a game file is expected and read them through
// GameFiles, by readStart or readAll. The answer must be an error made from the file's type, since
// opening or reading such a file could block or go on forever. The helpers kindOf and readingFails
// turn the thrown FatalError into a kind or a message to compare.
TEST(GameFiles, ReadStartReadsOnlyTheStartAndTellsTheSize) {
  test::TempGameDir dir;
  dir.write("tiles/Pic.bmp", "BM and the rest");
  GameFiles files(dir.path());
  const GameFiles::FileStart start = files.readStart("tiles\\pic.bmp", 2, 1 << 20);
  EXPECT_EQ(std::string(start.bytes.begin(), start.bytes.end()), "BM");
  // The size is that of the whole file, 15 bytes, although only 2 were read.
  EXPECT_EQ(start.size, 15u);
  // The count is an upper bound: asking for 100 bytes of a 15-byte file gives 15 and no error. The
  // limit, in contrast, is held against the whole file, so 14 refuses it even when 2 bytes are
  // wanted.
  EXPECT_EQ(files.readStart("tiles\\pic.bmp", 100, 1 << 20).bytes.size(), 15u);
  // Refused as readAll refuses: above the limit, not a regular file, missing.
  EXPECT_EQ(kindOf([&] { files.readStart("tiles\\pic.bmp", 2, 14); }), ErrorKind::FileAccess);
  ASSERT_EQ(::mkfifo((dir.path() / "tiles" / "pipe.bmp").c_str(), 0600), 0);
  EXPECT_EQ(kindOf([&] { files.readStart("tiles\\pipe.bmp", 2, 1 << 20); }), ErrorKind::FileAccess);
  EXPECT_EQ(kindOf([&] { files.readStart("tiles\\none.bmp", 2, 1 << 20); }), ErrorKind::FileNotFound);
}

// A plain blocking open of a FIFO for reading waits until someone opens it for writing. Nobody
// does here, so a reader that opened it that way would hang the test rather than fail it.
TEST(GameFileReads, FifoIsRefusedWithoutWaitingForAWriter) {
  test::TempGameDir dir;
  fs::create_directories(dir.path() / "Script");
  ASSERT_EQ(::mkfifo((dir.path() / "Script" / "mainscr.txt").c_str(), 0600), 0);
  fs::create_symlink("mainscr.txt", dir.path() / "Script" / "alias.txt");
  const GameFiles files(dir.path());
  // The exact name, another letter case and a link all reach the same FIFO; the message repeats
  // the name as it was asked for, not as found on disk.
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

}  // namespace
}  // namespace qm
