#include "platform/real_key_queue.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;

// The flag tells a read of the port (true) from a mere retrace wait (false).
Bytes take(RealKeyQueue& q, bool read) {
  Bytes out;
  q.take(read, out);
  return out;
}

TEST(RealKeyQueue, ATapShorterThanAReadKeepsItsPressForOneRead) {
  RealKeyQueue q;
  q.press(29);
  q.release(29);
  EXPECT_EQ(take(q, true), Bytes{29});
  EXPECT_EQ(take(q, false), Bytes{}) << "a retrace wait is no read";
  EXPECT_EQ(take(q, true), Bytes{0x9D});
  EXPECT_TRUE(q.empty());
}

TEST(RealKeyQueue, BytesBehindAWaitingReleaseKeepTheirOrder) {
  RealKeyQueue q;
  for (uint8_t key : {uint8_t{29}, uint8_t{1}}) {
    q.press(key);
    q.release(key);
  }
  EXPECT_EQ(take(q, true), Bytes{29});
  EXPECT_EQ(take(q, true), (Bytes{0x9D, 1}));
  EXPECT_EQ(take(q, true), Bytes{0x81});
}

TEST(RealKeyQueue, DifferentKeysPassTogetherAndTwoTapsOfOneKeyTakeFourReads) {
  RealKeyQueue q;
  q.press(72);
  q.press(77);
  EXPECT_EQ(take(q, true), (Bytes{72, 77}));
  RealKeyQueue taps;
  for (int i = 0; i < 2; ++i) {
    taps.press(57);
    taps.release(57);
  }
  Bytes seen;
  for (int read = 0; read < 4; ++read) {
    const Bytes got = take(taps, true);
    ASSERT_EQ(got.size(), 1u) << "read " << read;
    seen.push_back(got[0]);
  }
  EXPECT_EQ(seen, (Bytes{57, 0xB9, 57, 0xB9}));
}

TEST(RealKeyQueue, RepeatsOfAWaitingKeyAddNothingAndUnpressedReleasesAreIgnored) {
  RealKeyQueue q;
  q.release(30);
  for (int i = 0; i < 100; ++i) q.press(30);
  EXPECT_EQ(q.size(), 1u);
  EXPECT_EQ(take(q, true), Bytes{30});
  q.press(30);  // the key repeats after the game saw it: the port shows it again
  EXPECT_EQ(take(q, true), Bytes{30});
}

TEST(RealKeyQueue, AltWaitsForWhatFollowsIt) {
  RealKeyQueue q;
  q.press(56);
  // Alt on its own is withheld until its release or another key follows, so a focus loss can still
  // drop it.
  EXPECT_EQ(take(q, true), Bytes{});
  q.release(56);
  EXPECT_EQ(take(q, true), Bytes{56});
  EXPECT_EQ(take(q, true), Bytes{0xB8});
  q.press(56);
  q.press(77);  // Alt with another key: both go on
  EXPECT_EQ(take(q, true), (Bytes{56, 77}));
}

TEST(RealKeyQueue, LosingTheFocusReleasesHeldKeysAndDropsAnAltNoReadSaw) {
  RealKeyQueue q;
  q.press(77);
  EXPECT_EQ(take(q, true), Bytes{77});
  q.press(56);
  q.focusLost();
  // 77 was already read, so its release 0xCD is owed to the game.
  EXPECT_EQ(take(q, true), Bytes{0xCD}) << "Right released, Alt never seen";
  EXPECT_TRUE(q.empty());
  q.press(56);
  q.release(56);
  q.focusLost();
  EXPECT_TRUE(q.empty()) << "an Alt tap the game has not read yet goes too";
}

// A state put back by the rewind had other keys down than the player holds
// now: the queue releases and presses what differs, and nothing else.
TEST(RealKeyQueue, CarryingHeldKeysOverARestoredStateQueuesWhatDiffers) {
  RealKeyQueue now;
  now.press(72);  // Up held while rewinding
  now.press(29);
  RealKeyQueue restored;
  restored.press(77);  // Right was down then
  restored.press(29);
  EXPECT_EQ(take(restored, true), (Bytes{77, 29}));
  restored.carry(now.state());
  EXPECT_EQ(take(restored, true), (Bytes{72, 0xCD}));
  EXPECT_TRUE(restored.empty());
}

}  // namespace
}  // namespace qm
