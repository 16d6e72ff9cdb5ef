// The checked files against a write through a shared memory map, which may
// leave the file's identity as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/checked_files_fixture.h"
#include "support/file_edits.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::CheckedFilesTest;
using test::kLimit;
using test::text;

TEST_F(CheckedFilesTest, AWriteThatLeavesTheIdentityAsItWasIsSeenAtTheNextComparison) {
  const fs::path real = dir.real("script\\a.txt");
  test::SharedFileMap map(real);
  map.store(0, "f");  // the first store moves the file times
  const SharedBytes first = checked.read("script\\a.txt", kLimit);
  EXPECT_EQ(text(first), "first\r\n");
  const std::optional<FileIdentity> before = fileIdentity(real);
  map.store(0, "F");
  const auto advance = [this](int frames) {
    for (int k = 0; k < frames; ++k) clock.advanceToNextFrame();
  };
  // Not on every read: within the interval the identity alone is asked.
  advance(VirtualClock::kFramesPerSecond - 1);
  if (fileIdentity(real) == before) {
    EXPECT_EQ(checked.read("script\\a.txt", kLimit), first);
  }
  advance(1);
  const SharedBytes seen = checked.read("script\\a.txt", kLimit);
  EXPECT_EQ(text(seen), "First\r\n");
  // Bytes that still match stay the same pointer, so nothing made of them is made again.
  advance(VirtualClock::kFramesPerSecond);
  EXPECT_EQ(checked.read("script\\a.txt", kLimit), seen);
}

}  // namespace
}  // namespace qm
