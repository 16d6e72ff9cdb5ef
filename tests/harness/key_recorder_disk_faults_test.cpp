// A failing disk never leaves a cut file in place of the last good one,
// and a recording goes on after a cut line in the file it started.
#include "harness/key_recorder.h"

#include <sys/stat.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "harness/key_recorder_fixture.h"
#include "harness/keys_file.h"
#include "support/disk_faults.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::FakeClock;
using test::textOf;

TEST(KeyRecorder, FullDiskKeepsTheOldFileWhole) {
  test::TempGameDir dir;
  dir.write("r.keys", "# the last run\n");
  {
    test::ScopedWriteCalls full(test::diskFullAfter(10));
    EXPECT_THROW(KeyRecorder(dir.real("r.keys"), 7), std::runtime_error);
  }
  EXPECT_EQ(textOf(dir, "r.keys"), "# the last run\n");

  FakeClock time;
  KeyRecorder recorder(dir.real("r.keys"), 7, time.clock());
  const std::string header = textOf(dir, "r.keys");
  test::ScopedWriteCalls full(test::diskFullAfter(0));
  recorder.record(700, 30);
  time.now += 1s;
  recorder.flushIfDue();
  EXPECT_EQ(textOf(dir, "r.keys"), header);
  EXPECT_THROW(recorder.finish("run ended"), std::runtime_error);
  EXPECT_EQ(textOf(dir, "r.keys"), header);
}

ino_t inodeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_ino;
}

TEST(KeyRecorder, AppendsToTheFileItStartedAndGoesOnAfterACut) {
  test::TempGameDir dir;
  dir.write("r.keys", "# the last run\n");
  FakeClock time;
  KeyRecorder recorder(dir.real("r.keys"), 7, time.clock());
  const std::string header = textOf(dir, "r.keys");
  EXPECT_EQ(header.rfind(std::string(kRecordingHeader) + "\n", 0), 0u) << header;
  const ino_t started = inodeOf(dir.real("r.keys"));
  recorder.record(700, 30);
  time.now += 1s;
  {
    // The disk fills after four bytes of the line: the file ends in a cut line.
    test::ScopedWriteCalls full(test::diskFullAfter(4));
    recorder.flushIfDue();
  }
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 ");
  const KeysScript cut = readKeysFile(dir.real("r.keys"));
  EXPECT_EQ(cut.keys.size(), 0u);
  EXPECT_EQ(cut.warnings.size(), 1u);
  recorder.record(1400, 30 | 0x80);
  time.now += 1s;
  recorder.flushIfDue();
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 down a\n200 up a\n") << "the cut line was not finished";
  recorder.finish("run ended");
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 down a\n200 up a\n# run ended\n");
  EXPECT_EQ(inodeOf(dir.real("r.keys")), started) << "the file was replaced, not appended to";
}

}  // namespace
}  // namespace qm
