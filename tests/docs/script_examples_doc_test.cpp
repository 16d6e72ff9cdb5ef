// The worked examples of docs/script-language.md run on the engine: each
// duration, count and place their prose gives is measured in passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/main_loop.h"
#include "core/scan_codes.h"
#include "core/virtual_clock.h"
#include "script/script_runner.h"
#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

// The script goes to the engine and the prose is searched for the numbers measured there, so a
// change in either the document or the engine fails a test.
struct Example {
  std::string prose;   // the paragraph before the example
  std::string script;  // its lines, CR LF
};

// The paragraph that begins with `opening` and the indented block after it.
Example exampleAfter(const std::string& opening) {
  std::istringstream in(readText(std::filesystem::path(QM_SOURCE_DIR) / "docs/script-language.md"));
  Example e;
  bool inProse = false;
  for (std::string line; std::getline(in, line);) {
    // Once the opening has matched, inProse stays true and later lines need no match. If no line
    // begins with it, both strings come back empty.
    if (!inProse && !line.starts_with(opening)) continue;
    inProse = true;
    if (line.starts_with("    ")) {
      // getline has removed the line feed, so the CR LF is put back here. Only the first four
      // spaces go; deeper indentation stays in the script.
      e.script += line.substr(4) + "\r\n";
    } else if (!e.script.empty()) {
      // The first line without the indentation ends the block, and a blank line counts as one, so
      // an example with a blank line inside would be cut short there.
      break;
    } else {
      // Joining with a space lets a search find a phrase that the document breaks over two lines.
      e.prose += line + " ";
    }
  }
  return e;
}

// Builds the wording the document uses for a duration, so the prose must give the pass count and
// the seconds to one decimal in exactly this form.
std::string passesText(size_t passes) {
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%.1f", double(passes) / VirtualClock::kFramesPerSecond);
  return std::to_string(passes) + " passes, " + seconds + " s";
}

// A game at its start values that runs `script` once, in its first script
// run, and counts the passes after it.
struct ExampleRun {
  HeadlessGame game;
  // Bound to the game declared above; members are initialised in order of declaration, so game has
  // to stay first.
  Game& g = game.g();
  std::vector<int16_t> clipFrames;  // of the watched character, one per clip pass
  size_t clipPasses = 0;
  // An index into actors, which counts from 0, while scripts and character() count from 1: index 1
  // is character 2.
  size_t watched = 1;

  // With `once` the script is wrapped in an ifgamestarts block. Pass false for an example that is
  // to stand in the file exactly as written, as the tests do that call runScript themselves.
  explicit ExampleRun(const std::string& script, bool once = true) {
    writeMinimalGame(game.dir, once ? "ifgamestarts\r\n" + script + "end\r\n" : script);
    EXPECT_EQ(startUp(g, {}), StartResult::Running);
    // The observer keeps `this`, so the object must stay where it was built. It sees the frames
    // shown within a main loop pass, which is how a single passes(1) can yield 71 clip passes.
    game.platform->setFrameObserver([this] {
      if (g.clipRunning != 1) return;
      ++clipPasses;
      clipFrames.push_back(g.actors[watched].clipFrame);
    });
  }
  void passes(int n) {
    for (int i = 0; i < n; ++i) mainLoopPass(g);
  }
  const Actor& character(int c) const { return g.actors[static_cast<size_t>(c - 1)]; }
  // Position in pixels, with 16 to a cell: column 22 with offset 0 gives 352. Differences of x and
  // y are therefore walking distances in pixels.
  int x(int c) const { return character(c).tileX * 16 + character(c).pixelX; }
  int y(int c) const { return character(c).tileY * 16 + character(c).pixelY; }
};

TEST(ScriptExamplesDoc, TheWaveLastsAboutASecondAndSwitchesAtTheTicksGiven) {
  const Example e = exampleAfter("**setframe**, **clearframebuffer** and **startclip**");
  ExampleRun run(e.script);
  run.passes(1);
  EXPECT_EQ(run.clipPasses, 71u);
  EXPECT_NE(e.prose.find("(" + passesText(run.clipPasses) + ")"), std::string::npos) << e.prose;
  std::vector<size_t> switches;
  std::string ticks;
  // Tick 0 counts as a switch, since the clip's first frame begins there. Later ticks count only
  // where the frame differs from the one before.
  for (size_t tick = 0; tick < run.clipFrames.size(); ++tick)
    if (tick == 0 || run.clipFrames[tick] != run.clipFrames[tick - 1]) {
      switches.push_back(tick);
      // The switch is already in the list, so the first makes the size 1 and expects frame 12, the
      // second makes it 2 and expects 13, and so on in turn.
      EXPECT_EQ(run.clipFrames[tick], switches.size() % 2 == 1 ? 12 : 13) << "tick " << tick;
    }
  // Lists the ticks as prose does: 0, 20 and 40 would become "0, 20 and 40". The test for the
  // first entry comes first, so a single tick gets no "and".
  for (size_t i = 0; i < switches.size(); ++i)
    ticks += (i == 0 ? "" : i + 1 == switches.size() ? " and " : ", ") + std::to_string(switches[i]);
  EXPECT_NE(e.prose.find("(from ticks " + ticks + ")"), std::string::npos) << ticks << "\n" << e.prose;
  EXPECT_EQ(run.character(2).clipFrame, -1) << "walking frames again after the clip";
}

TEST(ScriptExamplesDoc, ClipLengthsOfTheCommandTable) {
  const std::string table = readText(std::filesystem::path(QM_SOURCE_DIR) / "docs/script-language.md");
  for (const char* time : {"1.5", "10"}) {
    ExampleRun run(std::string("startclip ") + time + "\r\n");
    run.passes(1);
    // The second character tells "1.5" from "10", because the document says "lasts" only for the
    // first of the two.
    const std::string claim = std::string("`startclip ") + time + "` " + (time[1] == '.' ? "lasts " : "") +
                              std::to_string(run.clipPasses) + " passes (";
    EXPECT_NE(table.find(claim), std::string::npos) << claim;
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%.1f s)", double(run.clipPasses) / VirtualClock::kFramesPerSecond);
    // Searched apart from the count, so a failure shows whether the passes or the seconds are
    // wrong.
    EXPECT_NE(table.find(claim + seconds), std::string::npos) << claim << seconds;
  }
}

TEST(ScriptExamplesDoc, TheKeyboardIsOffForTheWholeClip) {
  const Example e = exampleAfter("**switchoffkeyboard** / **switchonkeyboard**");
  // The second round is the control: without it, a player who stands still could also mean that
  // the key never arrived.
  for (bool keyboardOff : {true, false}) {
    std::string script = e.script;
    // Drops all that comes before the first startclip, and with it the line that turns the
    // keyboard off.
    if (!keyboardOff) script = script.substr(script.find("startclip"));
    ExampleRun run(script);
    const double frame = 1000.0 / VirtualClock::kFramesPerSecond;
    // Times are in milliseconds. Right goes down at frame 4 and up at frame 12, the release code
    // being the key's scan code plus 128.
    run.game.platform->queueKeys({{frame * 4, kKeyRight}, {frame * 12, kKeyRight + 128}});
    const int startX = run.x(1);
    run.passes(1);
    if (keyboardOff) {
      EXPECT_EQ(run.x(1), startX) << "Right held during the clip";
      EXPECT_NE(e.prose.find("(here " + passesText(run.clipPasses) + ")"), std::string::npos) << e.prose;
    } else {
      EXPECT_GT(run.x(1), startX) << "without switchoffkeyboard the player walks";
    }
  }
}

TEST(ScriptExamplesDoc, GhostModeLetsTheWalkThroughAWallWhileTheClipPlays) {
  const Example e = exampleAfter("**switchonghostmode** / **switchoffghostmode**");
  ExampleRun run(e.script);
  const Actor& c3 = run.character(3);
  // Builds a wall three cells wide in the row above character 3. It has to be set after the start,
  // on the running game's map, and before the first pass.
  for (int x = c3.tileX - 1; x <= c3.tileX + 1; ++x) run.g.tileMap.at(x, c3.tileY - 1, 3) = 1;
  const int startY = run.y(3);
  run.passes(1);
  EXPECT_EQ(startY - run.y(3), 32) << "two cells up, through the wall";
  EXPECT_EQ(run.g.ghostMode, 0);
  EXPECT_NE(e.prose.find("(32 steps at speed 1 in a clip of " + std::to_string(run.clipPasses) + " passes, "),
            std::string::npos)
      << e.prose;
  EXPECT_NE(e.prose.find(passesText(run.clipPasses)), std::string::npos) << e.prose;
}

// Walks that take one pass a step: the place reached and the passes taken.
TEST(ScriptExamplesDoc, WalksReachTheirPlaceInThePassesGiven) {
  {
    const Example e = exampleAfter("**setxmove** / **setymove**");
    ExampleRun run(e.script);
    const int startX = run.x(3);
    run.passes(16);
    EXPECT_EQ(startX - run.x(3), 16);
    // No steps are pending, so the walk ended at this cell and did not merely pass through it.
    EXPECT_EQ(run.character(3).moveX, 0);
    EXPECT_NE(e.prose.find("(one cell at speed 1, " + passesText(16) + ")"), std::string::npos) << e.prose;
  }
  {
    const Example e = exampleAfter("**setxmovepos** / **setymovepos**");
    ExampleRun run(e.script);
    // From column 26 this is (26 - 22) * 16 = 64 steps. It counts whole cells, so the character
    // has to start with pixel offset 0.
    const int steps = run.character(3).tileX * 16 - 22 * 16;
    run.passes(steps);
    EXPECT_EQ(run.character(3).tileX, 22);
    EXPECT_EQ(run.character(3).pixelX, 0);
    EXPECT_EQ(run.character(3).moveX, 0);
    EXPECT_NE(e.prose.find("four cells left of where it starts (" + std::to_string(steps) + " steps at speed 1, " +
                           passesText(size_t(steps)) + ")"),
              std::string::npos)
        << e.prose;
  }
  {
    const Example e = exampleAfter("**setspeed**");
    ExampleRun run(e.script);
    // The first pass runs the script that sets the speed; the distance is then measured over the
    // second pass alone.
    run.passes(1);
    const int before = run.x(2);
    run.passes(1);
    EXPECT_EQ(before - run.x(2), 2) << "the follower walks toward the player";
    EXPECT_NE(e.prose.find("walks 2 pixels a step"), std::string::npos) << e.prose;
  }
}

TEST(ScriptExamplesDoc, CharactersBlockEachOtherButNotAGhost) {
  const Example e = exampleAfter("Character 3 starts on column 26 of row 18");
  // Each variant gets a fresh game. The checks before the walk make sure that character 4 stands
  // in the very next cell, since otherwise nothing would block character 3.
  const auto columnAfter16Passes = [](const std::string& script) {
    ExampleRun run(script);
    EXPECT_EQ(run.character(3).tileX, 26);
    EXPECT_EQ(run.character(4).tileX, 27);
    EXPECT_EQ(run.character(3).tileY, run.character(4).tileY);
    run.passes(16);
    // A blocked walk uses up its steps too, so the column read after 16 passes is final.
    EXPECT_EQ(run.character(3).moveX, 0) << "the pending steps are used up";
    return run.character(3).tileX;
  };
  const std::string ghostLine = "setnpc ghost\r\n";
  const size_t at = e.script.find(ghostLine);
  // Stops here if the line is absent, because erase and replace throw on npos.
  ASSERT_NE(at, std::string::npos);
  std::string without = e.script, ghostMode = e.script;
  without.erase(at, ghostLine.size());
  // Swaps the character's own ghost setting for the general mode. The result stays column 26: that
  // mode leads through walls, as the clip test shows, but not through characters.
  ghostMode.replace(at, ghostLine.size(), "switchonghostmode\r\n");
  EXPECT_EQ(columnAfter16Passes(e.script), 27);
  EXPECT_EQ(columnAfter16Passes(without), 26);
  EXPECT_EQ(columnAfter16Passes(ghostMode), 26);
  EXPECT_NE(e.prose.find("it stands on column 27 after 16 passes"), std::string::npos) << e.prose;
  EXPECT_NE(e.prose.find("it stays on column 26, blocked"), std::string::npos) << e.prose;
}

// Examples without time: one run and the state it leaves.
TEST(ScriptExamplesDoc, PlacesFramesAndCellsAreTheOnesNamed) {
  {
    const Example e = exampleAfter("**setcharacter**, **setxpos**, **setypos**, **setdir**");
    ExampleRun run(e.script, false);
    // Runs the script directly, without a main loop pass, so the values checked are those the
    // script itself leaves.
    runScript(run.g);
    EXPECT_EQ(run.character(4).tileX, 20);
    EXPECT_EQ(run.character(4).tileY, 14);
    EXPECT_EQ(run.character(4).direction, kLeft);
    EXPECT_NE(e.prose.find("cell (20, 14), facing left"), std::string::npos) << e.prose;
  }
  {
    const Example e = exampleAfter("**setwalkingframe**");
    ExampleRun run(e.script, false);
    runScript(run.g);
    // Each direction has three consecutive entries in walkFrames, one per phase: for kDown, phases
    // 0, 1 and 2 must hold 18, 19 and 20.
    for (size_t phase = 0; phase < 3; ++phase) EXPECT_EQ(run.g.walkFrames[3 * kDown + phase][0], 18 + phase);
    EXPECT_NE(e.prose.find("the player walks down with frames 18..20"), std::string::npos) << e.prose;
  }
  {
    const Example e = exampleAfter("**ifplayerenters**");
    ExampleRun run(e.script, false);
    run.g.actors[0].tileX = 30;
    run.g.actors[0].tileY = 20;
    runScript(run.g);
    EXPECT_EQ(run.character(1).tileX, 12);
    EXPECT_EQ(run.character(1).tileY, 8);
    EXPECT_NE(e.prose.find("at (30, 20)"), std::string::npos) << e.prose;
  }
  {
    const Example e = exampleAfter("**settile**");
    ExampleRun run(e.script, false);
    // The 7 is a marker: it must survive the first run, while the condition is unmet, and become
    // 255 in the second, after lokal[2] is set.
    run.g.tileMap.at(40, 12, 1) = 7;
    runScript(run.g);
    EXPECT_EQ(run.g.tileMap.at(40, 12, 1), 7) << "the key is not found yet";
    run.g.lokal[2] = 2;
    runScript(run.g);
    EXPECT_EQ(run.g.tileMap.at(40, 12, 1), 255);
  }
}

TEST(ScriptExamplesDoc, TheTalkCounterNeverFiresTwiceInOneRun) {
  const Example e = exampleAfter("**lokal** and **iflokal**");
  ExampleRun run(e.script, false);
  // Both talks happen in one game, so the second greeting depends on the counter the first run
  // left.
  for (const char* expected : {"Hello there.", "Back again?"}) {
    run.g.talkTarget = 2;  // Ctrl facing character 3
    runScript(run.g);
    EXPECT_EQ(run.g.textBoxOpen, 1);
    // Only the beginning is compared; what follows in the text line does not matter.
    EXPECT_EQ(std::string(view(run.g.textLines[0])).substr(0, std::string(expected).size()), expected);
    // Closed by hand, so that the check in the second round proves the box was opened again.
    run.g.textBoxOpen = 0;
  }
  EXPECT_EQ(run.g.lokal[4], 2);
}

}  // namespace
}  // namespace qm::test
