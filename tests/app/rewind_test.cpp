// The rewind: a run gone back and played on ends as a run that never played
// the passes it undid, and its recording replays natively to the same end;
// the ring holds more than a minute of play within its bound.
#include "app/rewind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/play_to_end.h"
#include "harness/key_recorder.h"
#include "harness/keys_file.h"
#include "harness/state_dump.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::readText;

const fs::path kDemo = fs::path(QM_SOURCE_DIR) / "game";
constexpr uint64_t kSeed = 7;
constexpr double kEndMs = 12000;

// The opening box read and closed, a walk right, then down; the rewind goes
// back into the walk, so some of these keys belong to the passes it undoes.
constexpr const char* kBeforeRewind =
    "100 down down\n3000 up down\n3100 down ctrl\n3200 up ctrl\n"
    "4000 down right\n5200 up right\n5300 down down\n5900 up down\n";
// Played after the rewind.
constexpr const char* kAfterRewind = "8000 down left\n8600 up left\n9000 down up\n9400 up up\n";

// A platform whose rewind key a test holds for a number of shown frames;
// the window may be closed on the last of them.
class RewindingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void holdRewind(int frames, bool thenClosed) {
    framesHeld_ = frames;
    closes_ = thenClosed;
  }
  bool rewindHeld() const override { return framesHeld_ > 0; }

 protected:
  void presentFrame() override {
    if (framesHeld_ > 0 && --framesHeld_ == 0 && closes_) throw ProgramEnd{EndReason::Closed};
  }

 private:
  int framesHeld_ = 0;
  bool closes_ = false;
};

std::string keysText(const KeyEvents& keys, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += keysLine(keys.units(i), keys.byte(i)) + "\n";
  return text;
}

test::ProgramResult replay(const fs::path& keys, const fs::path& dump) {
  return test::runProgramToEnd({"--game-dir", kDemo.string(), "--headless", "--seed", std::to_string(kSeed), "--keys",
                                keys.string(), "--until-ms", "12000", "--dump-state", dump.string()});
}

// The demo played with the keys before and after, recorded, and rewound by
// two kept states at the first pass boundary after 6 s.
struct RewoundRun {
  test::TempGameDir work;
  const KeyEvents before = parseKeysText(kBeforeRewind, "before").keys;
  RewindingPlatform platform{GameFiles(kDemo), kSeed};
  KeyRecorder recorder{work.real("rec.keys"), kSeed, std::chrono::steady_clock::now, true};
  std::unique_ptr<Game> g = std::make_unique<Game>();
  uint64_t passAtRewind = 0, passAfter = 0;
  int64_t unitsAfter = 0;

  RunEnd play(bool closedWhileRewinding) {
    platform.queueKeys(before);
    platform.queueKeys(parseKeysText(kAfterRewind, "after").keys);
    platform.setLimits({.frames = std::nullopt, .untilMs = kEndMs});
    platform.setDeliveryObserver([this](double, uint8_t byte) { recorder.record(platform.clock().units(), byte); });
    g->run.platform = &platform;
    Rewind rewind(&recorder);
    const PassBoundary rewinding = rewind.boundary({});
    const PassBoundary boundary = [&](Game& s) {
      const bool now = passAtRewind == 0 && platform.clock().ms() >= 6000;
      if (now) {
        passAtRewind = s.run.passesCompleted;
        platform.holdRewind(2, closedWhileRewinding);  // two kept states back
      }
      rewinding(s);
      if (now) {
        passAfter = s.run.passesCompleted;
        unitsAfter = platform.clock().units();
      }
    };
    int code = 0;
    RunEnd end = playToEnd(*g, DeveloperSettings{}, code, nullptr, RunStart{false, boundary});
    recorder.finish("run ended");
    return end;
  }
  // How many of the keys before the rewind the state gone back to had been given.
  size_t keptBefore(int64_t units) const {
    size_t kept = 0;
    while (kept < before.size() && before.units(kept) <= units) ++kept;
    return kept;
  }
};

TEST(Rewind, ARunGoneBackEndsAsOneThatNeverPlayedTheUndonePassesAndItsRecordingReplays) {
  RewoundRun run;
  const RunEnd end = run.play(false);
  ASSERT_EQ(end.exit, "until") << end.error;
  writeStateDump(run.work.real("rewound.json"), *run.g, end);
  ASSERT_GT(run.passAtRewind, 0u);
  EXPECT_GT(run.passAtRewind - run.passAfter, RewindRing::kDefaultEveryPasses);
  EXPECT_LE(run.passAtRewind - run.passAfter, 2 * RewindRing::kDefaultEveryPasses);

  // The same run without the undone passes: the keys delivered up to the
  // state gone back to, then those after the rewind.
  const size_t kept = run.keptBefore(run.unitsAfter);
  ASSERT_LT(kept, run.before.size()) << "the rewind undid no key";
  const test::TempGameDir& work = run.work;
  test::writeText(work.real("unbroken.keys"), "seed 7\n" + keysText(run.before, kept) + kAfterRewind);
  test::ProgramResult r = replay(work.real("unbroken.keys"), work.real("unbroken.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string rewound = readText(work.real("rewound.json"));
  EXPECT_TRUE(rewound == readText(work.real("unbroken.json"))) << "the rewound run ends otherwise";

  r = replay(work.real("rec.keys"), work.real("replayed.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(rewound == readText(work.real("replayed.json"))) << "its recording replays otherwise";
}

TEST(Rewind, ARunClosedWhileRewindingLeavesARecordingThatEndsAtTheStateShown) {
  RewoundRun run;
  EXPECT_EQ(run.play(true).exit, "closed");
  const int64_t shownAt = run.platform.clock().units();
  const KeyEvents recorded = readKeysFile(run.work.real("rec.keys")).keys;
  EXPECT_EQ(recorded.size(), run.keptBefore(shownAt));
  for (size_t i = 0; i < recorded.size(); ++i) EXPECT_LE(recorded.units(i), shownAt) << i;
}

TEST(Rewind, TheRingHoldsAMinuteOfPlayWithinItsBoundAndGivesTheNewestFirst) {
  RewindingPlatform platform(GameFiles(kDemo), kSeed);
  auto g = std::make_unique<Game>();
  g->run.platform = &platform;
  ASSERT_EQ(startUp(*g, DeveloperSettings{}), StartResult::Running);

  // The default ring over far more than its bound takes.
  RewindRing ring;
  for (uint64_t pass = 0; pass < 800; ++pass) {
    for (uint64_t i = 0; i < RewindRing::kDefaultEveryPasses; ++i) platform.waitForRetrace();
    g->run.passesCompleted = pass * RewindRing::kDefaultEveryPasses;
    ring.atBoundary(*g, pass);
  }
  EXPECT_LE(ring.bytesHeld(), RewindRing::kDefaultBudget);
  EXPECT_LT(ring.size(), 800u);
  // A pass takes a frame of 70 Hz.
  EXPECT_GE(ring.size() * RewindRing::kDefaultEveryPasses, 60u * 70u);
  EXPECT_EQ(ring.restoreNewest(*g), 799u);
  EXPECT_EQ(g->run.passesCompleted, 799 * RewindRing::kDefaultEveryPasses);

  // A small bound: the oldest give way, a restored state's room is reused.
  RewindRing one;
  one.keep(*g, 0);
  RewindRing small(one.bytesHeld() * 3 + 100, 1);
  for (uint64_t pass = 1; pass <= 10; ++pass) {
    g->run.passesCompleted = pass;
    small.atBoundary(*g, pass);
  }
  EXPECT_EQ(small.size(), 3u);
  const size_t held = small.bytesHeld();
  EXPECT_EQ(small.restoreNewest(*g), 10u);
  EXPECT_EQ(small.restoreNewest(*g), 9u);
  small.keep(*g, 9);
  EXPECT_EQ(small.bytesHeld(), held);
  EXPECT_EQ(small.size(), 2u);
}

}  // namespace
}  // namespace qm
