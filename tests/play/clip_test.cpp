/*
 * Plays clips through the script commands and checks which frame each character shows on each
 * pass. setframe stores steps for the character chosen by setcharacter, and startclip plays them
 * before it returns. A clip of L ticks, ten to a unit of time, takes L + 1 passes with one retrace
 * each, from tick 0 to tick L. Keys act during a clip too, so tests queue them before the command
 * starts.
 */
#include "play/clip.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/fatal_error.h"
#include "core/virtual_clock.h"
#include "input/keyboard.h"
#include "script/commands.h"
#include "script/script_runner.h"
#include "support/minimal_game.h"

namespace qm {
namespace {

// The double nearest to 0.3 lies just below it, so ten times its exact value is under 3 and gives
// tick 2, while 0.1 lies just above and gives 1. A plain 0.3 * 10 in doubles rounds up to 3 and
// would give the wrong tick.
TEST(ClipTick, TheExactTimeTimesTenRoundedDown) {
  struct Case {
    double time;
    double tick;
  };
  // Rounding goes down for negative times as well: -0.05 times ten is -0.5 and gives -1, not 0.
  const Case cases[] = {{0.3, 2},   {0.6, 5},   {0.7, 6},   {1.2, 11},  {2.3, 22},  {0.1, 1},
                        {0.2, 2},   {0.4, 4},   {0.5, 5},   {0.8, 8},   {0.9, 9},   {1.3, 13},
                        {1.5, 15},  {0.0, 0},   {-0.3, -3}, {-0.05, -1}, {3276.7, 32766}};
  for (const Case& c : cases) EXPECT_EQ(clipTickOf(c.time), c.tick) << c.time;
}

// Records every in-use character's clipFrame at the end of each clip pass
// (a harmless byte arrives at each retrace and the observer looks).
struct ClipRecorder {
  test::HeadlessGame game;
  Game& g = game.g();
  std::vector<std::vector<int>> framesPerPass;

  explicit ClipRecorder(int passes) {
    std::vector<TimedKey> keys;
    // One stamp more than `passes`, because a clip of that many ticks has an extra pass for tick
    // 0: a recorder for 6 can take seven samples.
    for (int k = 1; k <= passes + 1; ++k) keys.push_back({k * 1000.0 / VirtualClock::kFramesPerSecond, 0});
    game.platform->queueKeys(keys);
    game.platform->setDeliveryObserver([this](double, uint8_t) {
      // Bytes that arrive while no clip plays would otherwise add samples that belong to no pass.
      if (g.clipRunning != 1) return;
      std::vector<int> frames;
      for (int c = 0; c < g.actorCount; ++c) frames.push_back(g.actors[static_cast<size_t>(c)].clipFrame);
      framesPerPass.push_back(frames);
    });
  }
  void run(const std::vector<const char*>& lines) {
    for (const char* line : lines) executeCommand(g, line);
  }
};

TEST(PlayClip, StepsTakeEffectFromTheirTickAndTheLaterStepWins) {
  ClipRecorder r(6);
  r.run({"setcharacter 2", "clearframebuffer", "setframe 5 at 0.3", "setframe 7 at 0.5", "setframe 8 at 0.5",
         "setcharacter 3", "clearframebuffer", "setframe 9 at 0.9", "setcharacter 4", "clearframebuffer",
         "setframe 4 at -1", "startclip 0.6"});
  ASSERT_EQ(r.framesPerPass.size(), 7u);  // L + 1 passes, ticks 0..6
  // Character 2 is the second column: 0.3 falls on tick 2, and on tick 5 the later step, 8, beats
  // 7. Character 3's step at tick 9 lies past the end and character 4's lies before tick 0, so
  // both keep the -1 of a cleared buffer. Characters 1 and 5 were not cleared and show 0.
  const std::vector<std::vector<int>> expected = {
      {0, -1, -1, -1, 0}, {0, -1, -1, -1, 0}, {0, 5, -1, -1, 0}, {0, 5, -1, -1, 0},
      {0, 5, -1, -1, 0},  {0, 8, -1, -1, 0},  {0, 8, -1, -1, 0},
  };
  EXPECT_EQ(r.framesPerPass, expected);
  for (const Actor& a : r.g.actors) EXPECT_EQ(a.clipFrame, -1);
  EXPECT_EQ(r.g.clipRunning, 0);
  // The counter stops one past the last tick played.
  EXPECT_EQ(r.g.clipTick, 7);
  EXPECT_EQ(r.g.actors[1].clipFrameCount, 3);  // playing leaves the steps defined
}

TEST(PlayClip, AZeroLengthClipPlaysOnePassAtTickZero) {
  ClipRecorder r(3);
  r.run({"setcharacter 1", "clearframebuffer", "setframe 6 at 0", "setframe 2 at 0.1", "startclip 0"});
  // The step at 0.1 belongs to tick 1, which this clip does not reach.
  ASSERT_EQ(r.framesPerPass.size(), 1u);
  EXPECT_EQ(r.framesPerPass[0][0], 6);
  EXPECT_EQ(r.game.platform->clock().frames(), 1u);
  EXPECT_EQ(r.g.actors[0].clipFrame, -1);
}

TEST(PlayClip, UnwrittenStepsShowFrameZeroFromTheFirstTick) {
  ClipRecorder r(2);
  r.run({"startclip 0.1"});
  ASSERT_EQ(r.framesPerPass.size(), 2u);
  for (const auto& pass : r.framesPerPass)
    for (int frame : pass) EXPECT_EQ(frame, 0);
}

TEST(PlayClip, ReplaysTheSameStepsOnTheNextStart) {
  ClipRecorder r(6);
  r.run({"setcharacter 1", "clearframebuffer", "setframe 3 at 0.1", "startclip 0.1", "startclip 0.1"});
  ASSERT_EQ(r.framesPerPass.size(), 4u);
  EXPECT_EQ(r.framesPerPass[1][0], 3);
  // The second play starts again from -1: frame 3 from the end of the first does not carry over.
  EXPECT_EQ(r.framesPerPass[2][0], -1);
  EXPECT_EQ(r.framesPerPass[3][0], 3);
}

TEST(PlayClip, AltOpensTheStatusScreenAndTheClipGoesOnAfterEsc) {
  test::HeadlessGame game;
  Game& g = game.g();
  test::writeMinimalGame(game.dir);
  installKeyboardHandler(g);
  // If the status screen did not close, this limit would end the run with an exception instead of
  // letting the test hang.
  game.platform->setLimits({std::nullopt, 5000.0});
  const double pass2 = 2 * 1000.0 / VirtualClock::kFramesPerSecond + 0.5;
  // Alt (56) goes down and up, then Esc (1). Here Esc closes the status screen and does not end
  // the program. The half millisecond puts the first byte just after the second retrace.
  game.platform->queueKeys({{pass2, 56}, {pass2 + 2, 56 + 128}, {pass2 + 10, 1}, {pass2 + 12, 1 + 128}});
  executeCommand(g, "startclip 0.5");
  EXPECT_EQ(g.statusColumn, 1);  // the status screen ran
  EXPECT_EQ(g.clipRunning, 0);
  EXPECT_EQ(g.clipTick, 6);
  // Ticks 0 to 5 make six retraces, so the time in the status screen adds none.
  EXPECT_EQ(game.platform->clock().frames(), 6u);
}

TEST(PlayClip, EscEndsTheProgramDuringAClip) {
  test::HeadlessGame game;
  game.platform->queueKeys({{3 * 1000.0 / VirtualClock::kFramesPerSecond + 0.5, 1}});
  EXPECT_THROW(executeCommand(game.g(), "startclip 10"), ProgramEnd);
  EXPECT_EQ(game.platform->clock().frames(), 3u);
}

TEST(PlayClip, AnOpenTextBoxIsNotDrawnAndItsKeysApply) {
  test::HeadlessGame game;
  Game& g = game.g();
  for (auto& line : g.textLines) line = fixedText<32>("");
  game.dir.write("script\\mainscr.txt", "textbox\r\nHi\r\nclosetextbox\r\nstartclip 0.5\r\n");
  // 80 is Down. No release follows, so it counts as held on each pass of the clip.
  game.platform->queueKeys({{0.5, 80}});
  runScript(g);
  EXPECT_EQ(g.textBoxOpen, 1);
  EXPECT_EQ(g.textAtEnd, 0);      // never drawn, so never at its end
  EXPECT_EQ(g.textScroll, 6);     // Down scrolled on each of the six passes
  EXPECT_EQ(g.actors[0].moveY, 0);  // and did not move the player
}

}  // namespace
}  // namespace qm
