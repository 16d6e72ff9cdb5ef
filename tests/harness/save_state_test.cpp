/*
 * Takes a played headless game through saveState, readSaveState and restoreSavedRun and checks
 * that its state comes back, the random generator's place included. Damaged bytes and impossible
 * values must end in a SaveStateError that names the cause; to get past the header checks, a
 * changed body needs its length and checksum made right again. A last test compares the game files
 * a saved run had read with those in a game folder.
 */
#include "harness/save_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/content_hash.h"
#include "core/program_version.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// A run's state with something in every kind of field, and a platform that
// has moved on: time, random numbers, keys, colours.
std::unique_ptr<test::HeadlessGame> playedGame() {
  auto game = std::make_unique<test::HeadlessGame>(DeveloperSettings{}, 99);
  Game& g = game->g();
  g.keyboardHandlerInstalled = -1;
  g.actors[3].mode = fixedText<6>("random");
  g.actors[15].moveY = -3;
  g.tileMap.at(-1, 100, 3) = 7;
  // The last of 100 values, as clipTable[99][15] below is the last of 100 rows of 16: a table
  // saved one entry short would lose them.
  g.lokal[99] = 200;
  g.glyphTable[4799] = -5;
  g.clipTable[99][15] = {2.5, 12};
  g.scriptName = "inn.txt";
  g.scriptFiles[1].name = "inn.txt";
  g.scriptFiles[1].position = 1234;
  g.run.reportedScriptProblems.insert("script\\inn.txt:3");
  // Three passes go with the three retraces below; readSaveState refuses a pass count above the
  // frames, as the case with 4 shows.
  g.run.passesCompleted = 3;
  g.dayNightState = 'n';
  for (int i = 0; i < 3; ++i) game->platform->waitForRetrace();
  for (int i = 0; i < 5; ++i) game->platform->randomUnit();
  game->platform->setColourRegister(9, 63, 1, 2);
  game->platform->videoMemory()[63999] = 42;
  return game;
}

TEST(SaveState, LoadedIntoAFreshRunGivesTheSameStateAndTheSameNextRandomNumbers) {
  auto played = playedGame();
  const std::vector<uint8_t> saved = saveState(played->g());

  // Seed 1 differs from the played game's 99, so the seed and the draws checked below can come
  // only from the saved bytes.
  test::HeadlessGame fresh(DeveloperSettings{}, 1);
  restoreSavedRun(fresh.g(), readSaveState(saved));
  EXPECT_EQ(saveState(fresh.g()), saved) << "save, load, save again: the same bytes";
  const Game& g = fresh.g();
  EXPECT_EQ(g.run.platform, fresh.platform.get()) << "the platform stays this run's";
  EXPECT_EQ(view(g.actors[3].mode), "random");
  EXPECT_EQ(g.tileMap.at(-1, 100, 3), 7) << "the map's ring is saved";
  EXPECT_EQ(g.clipTable[99][15].time, 2.5);
  EXPECT_EQ(g.scriptFiles[1].position, 1234u);
  EXPECT_EQ(g.run.reportedScriptProblems.count("script\\inn.txt:3"), 1u);
  EXPECT_EQ(g.run.passesCompleted, 3u);
  EXPECT_EQ(fresh.platform->clock().frames(), 3u);
  EXPECT_EQ(fresh.platform->seed(), 99u);
  EXPECT_EQ(fresh.platform->colourRegisters()[9].r, 63);
  EXPECT_EQ(fresh.platform->videoMemory()[63999], 42);
  // mt19937_64 makes its words in blocks of 312. Five are used up before the save, so 400 more
  // draws cross into a newly made block.
  for (int i = 0; i < 400; ++i)  // past the end of the generator's block
    ASSERT_EQ(fresh.platform->randomUnit(), played->platform->randomUnit()) << "draw " << i;
}

TEST(SaveState, TheGeneratorsWordsAreThoseItsTextFormGives) {
  auto played = playedGame();
  const PlatformSnapshot s = played->platform->snapshot();
  std::mt19937_64 generator(99);
  // As many draws as playedGame makes, from the same seed: each randomUnit takes one word.
  for (int i = 0; i < 5; ++i) generator();
  std::ostringstream expected, got;
  expected << generator;
  for (uint64_t word : s.randomWords) got << word << ' ';
  got << s.randomIndex;
  EXPECT_EQ(got.str(), expected.str());
}

// Re-seals bytes whose body was changed on purpose, so that the reader gets past the checksum.
void reseal(std::vector<uint8_t>& bytes) {
  // Eight bytes, the format number from byte 8, four more bytes and the version text come before
  // the length. With a version of 5 characters lengthAt is 21 and bodyAt 37: eight bytes of
  // length, eight of hash, then the body.
  const size_t lengthAt = 8 + 4 + 4 + programVersion().size();
  const size_t bodyAt = lengthAt + 16;
  // Needs at least a whole header, as the subtraction would wrap for anything shorter than bodyAt.
  const uint64_t length = bytes.size() - bodyAt;
  const uint64_t hash = contentHash(std::span<const uint8_t>(bytes).subspan(bodyAt));
  for (size_t i = 0; i < 8; ++i) {
    // Both numbers are stored lowest byte first.
    bytes[lengthAt + i] = static_cast<uint8_t>(length >> (8 * i));
    bytes[lengthAt + 8 + i] = static_cast<uint8_t>(hash >> (8 * i));
  }
}

// One way to spoil a save, and a part of the message it must give. An empty function means that
// step is left out.
struct Hostile {
  const char* what;
  std::function<void(Game&)> changeState;       // before saving
  std::function<void(std::vector<uint8_t>&)> changeBytes;  // after
  const char* message;
};

// A value changed before saving gets a valid checksum, so only the reader's own check of that
// field can refuse it. The same extra byte gives two errors: unsealed, the file is longer than its
// header says; sealed again, the body goes on after its last field.
TEST(SaveState, ADamagedOrHostileFileIsRefusedSayingWhy) {
  const std::vector<Hostile> cases = {
      {"another file", {}, [](auto& b) { b[0] = 'P'; }, "not a saved state"},
      {"nothing", {}, [](auto& b) { b.clear(); }, "not a saved state"},
      {"a newer format", {}, [](auto& b) { b[8] = 2; }, "saved in format 2 by version"},
      {"a cut file", {}, [](auto& b) { b.resize(b.size() / 2); }, "cut short: its header gives"},
      {"a flipped byte", {}, [](auto& b) { b[b.size() - 300] ^= 1; }, "checksum does not match"},
      {"a byte more", {}, [](auto& b) { b.push_back(0); }, "longer than it should be"},
      {"bytes after the end", {}, [](auto& b) { b.push_back(0); reseal(b); }, "bytes follow the end"},
      {"a body cut and sealed", {}, [](auto& b) { b.resize(b.size() - 10); reseal(b); }, "cut short in tileMap"},
      {"a flag out of range", [](Game& g) { g.textBoxOpen = 7; }, {}, "textBoxOpen holds 7"},
      {"a key state out of range", [](Game& g) { g.keyDown[30] = 2; }, {}, "keyDown[30] holds 2"},
      {"too many characters", [](Game& g) { g.actorCount = 17; }, {}, "actorCount holds 17"},
      {"a clip playing", [](Game& g) { g.clipRunning = 1; }, {}, "clipRunning holds 1"},
      {"a day/night state", [](Game& g) { g.dayNightState = 'x'; }, {}, "dayNightState holds 120"},
      {"an open script", [](Game& g) { g.scriptFiles[0].open = true; }, {}, "scriptFiles[0] is open"},
      {"a clip time", [](Game& g) { g.clipTable[4][2].time = std::numeric_limits<double>::infinity(); }, {}, "clipTable[4][2] holds a clip time"},
      {"a long name", [](Game& g) { g.scriptName.assign(70000, 'a'); }, {}, "scriptName is 70000 bytes long"},
      {"more passes than frames", [](Game& g) { g.run.passesCompleted = 4; }, {}, "the pass count 4"},
  };
  for (const Hostile& c : cases) {
    // A new game for each case, so that one case's damage cannot cause the next one's refusal.
    auto played = playedGame();
    if (c.changeState) c.changeState(played->g());
    std::vector<uint8_t> bytes = saveState(played->g());
    if (c.changeBytes) c.changeBytes(bytes);
    try {
      readSaveState(bytes);
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const SaveStateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(SaveState, NamesTheFilesTheRunReadAndComparesThemWithTheGame) {
  test::HeadlessGame game;
  game.dir.write("maps\\rpgmap.dat", "map");
  game.dir.write("script\\mainscr.txt", "rem");
  game.platform->files().readAll("Maps/RPGMAP.dat", 100);
  game.platform->files().readAll("script\\mainscr.txt", 100);
  game.g().keyboardHandlerInstalled = -1;
  const SavedRun run = readSaveState(saveState(game.g()));
  ASSERT_EQ(run.gameFiles.size(), 2u);
  // The file is listed in small letters with a backslash, though it was read as Maps/RPGMAP.dat.
  EXPECT_EQ(run.gameFiles.at("maps\\rpgmap.dat").size, 3u);
  EXPECT_EQ(compareWithGame(run, game.platform->files()).kind, GameComparison::Same);

  game.dir.write("script\\mainscr.txt", "rem changed");
  const GameComparison changed = compareWithGame(run, game.platform->files());
  EXPECT_EQ(changed.kind, GameComparison::Changed);
  EXPECT_EQ(changed.changed, std::vector<std::string>{"script\\mainscr.txt"});

  test::TempGameDir other;
  // A folder with neither file counts as another game, not as a changed one.
  EXPECT_EQ(compareWithGame(run, GameFiles(other.path())).kind, GameComparison::Another);
}

}  // namespace
}  // namespace qm
