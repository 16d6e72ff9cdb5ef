// The recording is published as the run goes, and takes back what a rewind
// undid.
#include "harness/key_recorder.h"

#include <iterator>

#include <gtest/gtest.h>

#include "harness/key_recorder_fixture.h"
#include "support/linux_only.h"
#include "support/null_device.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::FakeClock;
using test::textOf;

TEST(KeyRecorder, PublishesWhatItHasOnceASecond) {
  test::TempGameDir dir;
  FakeClock time;
  KeyRecorder recorder(dir.real("r.keys"), 7, time.clock());
  // The constructor has already published the header, seed included, before any key is recorded.
  const std::string header = textOf(dir, "r.keys");
  EXPECT_NE(header.find("seed 7\n"), std::string::npos) << header;
  // Times are in units of a seventh of a millisecond: 700 is written as 100. Byte 30 is the press
  // of a; adding 0x80 makes it the release.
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
  EXPECT_FALSE(KeyRecorder(test::nullDevice(), 7, std::chrono::steady_clock::now, true).canTakeBack());
}

size_t openDescriptors() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A device that takes nothing (a full one) refuses the header: the
// recording is refused, and the descriptor it opened is closed again.
TEST(KeyRecorder, ADeviceThatRefusesTheHeaderLeavesNoDescriptorOpen) {
  QM_LINUX_ONLY("a device that is always full (/dev/full), /proc");
  const size_t before = openDescriptors();
  for (int i = 0; i < 3; ++i) EXPECT_THROW(KeyRecorder("/dev/full", 7), std::runtime_error);
  EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace qm
