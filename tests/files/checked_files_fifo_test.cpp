// What has a file identity: regular files only, never a FIFO, a link or a
// folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "files/checked_files_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::CheckedFilesTest;

TEST_F(CheckedFilesTest, OnlyRegularFilesHaveAnIdentity) {
  ASSERT_EQ(::mkfifo(dir.real("script\\fifo").c_str(), 0600), 0);
  EXPECT_FALSE(fileIdentity(dir.real("script\\fifo")));
  fs::create_symlink("a.txt", dir.real("script\\link.txt"));
  EXPECT_FALSE(fileIdentity(dir.real("script\\link.txt")));
  EXPECT_FALSE(fileIdentity(dir.real("script")));
  EXPECT_FALSE(fileIdentity(dir.real("script\\none.txt")));
  EXPECT_TRUE(fileIdentity(dir.real("script\\a.txt")));
}

}  // namespace
}  // namespace qm
