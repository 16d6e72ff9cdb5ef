// The recording is published as the run goes, and a failing disk never
// leaves a cut file in place of the last good one.
#include "harness/key_recorder.h"

#include <sys/stat.h>

#include <cerrno>
#include <iterator>

#include <gtest/gtest.h>

#include "harness/keys_file.h"
#include "support/disk_faults.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string textOf(const test::TempGameDir& dir, const char* name) {
  const std::vector<uint8_t> bytes = dir.read(name);
  return {bytes.begin(), bytes.end()};
}

struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  KeyRecorder::Clock clock() {
    return [this] { return now; };
  }
};

TEST(KeyRecorder, PublishesWhatItHasOnceASecond) {
  test::TempGameDir dir;
  FakeClock time;
  KeyRecorder recorder(dir.real("r.keys"), 7, time.clock());
  const std::string header = textOf(dir, "r.keys");
  EXPECT_NE(header.find("seed 7\n"), std::string::npos) << header;
  recorder.record(700, 30);
  time.now += 500ms;
  recorder.flushIfDue();
  EXPECT_EQ(textOf(dir, "r.keys"), header) << "published again within a second";
  time.now += 500ms;
  recorder.flushIfDue();
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 down a\n");
  time.now += 2s;
  recorder.record(1400, 30 | 0x80);  // a second has passed: out at once
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 down a\n200 up a\n");
  recorder.finish("run ended");
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 down a\n200 up a\n# run ended\n");
}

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

// A rewind takes back what the passes it undid delivered: published or
// not, those lines leave the file, which goes on from there.
TEST(KeyRecorder, TakesBackWhatARewindUndidAndGoesOn) {
  test::TempGameDir dir;
  FakeClock time;
  KeyRecorder recorder(dir.real("r.keys"), 7, time.clock(), true);
  ASSERT_TRUE(recorder.canTakeBack());
  const std::string header = textOf(dir, "r.keys");
  recorder.record(700, 30);
  const uint64_t afterPress = recorder.mark();
  recorder.record(1400, 30 | 0x80);
  time.now += 1s;
  recorder.flushIfDue();
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 down a\n200 up a\n");
  recorder.takeBack(afterPress);
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 down a\n");
  recorder.record(2100, 31);
  const uint64_t afterS = recorder.mark();
  recorder.record(2800, 31 | 0x80);
  recorder.takeBack(afterS);  // not yet published
  recorder.finish("run ended");
  EXPECT_EQ(textOf(dir, "r.keys"), header + "100 down a\n300 down s\n# run ended\n");
  // A stream cannot take back what it sent.
  EXPECT_FALSE(KeyRecorder("/dev/null", 7, std::chrono::steady_clock::now, true).canTakeBack());
}

size_t openDescriptors() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A device that takes nothing (a full one) refuses the header: the
// recording is refused, and the descriptor it opened is closed again.
TEST(KeyRecorder, ADeviceThatRefusesTheHeaderLeavesNoDescriptorOpen) {
  const size_t before = openDescriptors();
  for (int i = 0; i < 3; ++i) EXPECT_THROW(KeyRecorder("/dev/full", 7), std::runtime_error);
  EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace qm
