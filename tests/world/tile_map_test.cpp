/*
 * Covers loading, saving and editing the map: four layers of 100 x 100 cells with a border ring
 * that exists in memory but not in the file. The tests write map text into a temporary game, load
 * it and look at single cells, or save a map and take the text apart. mapCellOfNumber links a
 * number's place in the file to its cell, so whole files can be checked in one loop.
 */
#include "world/tile_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "core/fatal_error.h"
#include "support/case_names.h"
#include "support/temp_game.h"
#include "world/map_save_refusal.h"

namespace qm {
namespace {

using test::HeadlessGame;

// A map file of `count` numbers, number k being value(k), one per line.
template <typename F>
std::string numbers(int count, F value, const char* separator = "\r\n") {
  std::string text;
  // The separator follows the last number too, so a caller can append a terminator or a bad word
  // directly.
  for (int k = 0; k < count; ++k) text += std::to_string(value(k)) + separator;
  return text;
}

// Sets the playable cells of the four layers and leaves the border ring as it was.
void fillMap(TileMap& map, uint8_t v) {
  for (int layer = 0; layer < 4; ++layer)
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) map.at(x, y, layer) = v;
}

TEST(TileMap, FileOrderIsLayerThenColumnThenRow) {
  HeadlessGame game;
  // A cell holds one byte, so the numbers must wrap. With 251 a step of one column (100) or one
  // layer (10000, remainder 211) still changes the value, so mixed-up axes show.
  game.dir.write(kMapFileName, numbers(kMapCells, [](int k) { return k % 251; }));
  loadMap(game.g());
  const TileMap& map = game.g().tileMap;
  EXPECT_EQ(map.at(0, 1, 0), 1);         // number 1: column 0, row 1
  EXPECT_EQ(map.at(1, 0, 0), 100);       // number 100: column 1, row 0
  EXPECT_EQ(map.at(99, 99, 3), 39999 % 251);
  EXPECT_EQ(map.at(5, 7, 2), (20000 + 507) % 251);
  EXPECT_EQ(map.at(-1, 0, 0), 0);  // the border ring is not in the file
  EXPECT_EQ(map.at(100, 50, 3), 0);
}

TEST(TileMap, SeparatorsAreLineEndsBlanksAndCommas) {
  HeadlessGame game;
  // Holds the five numbers 3 to 7. The blank between the two commas after 6 must not count as a
  // cell, or 7 would land one row too far down.
  std::string text = "  3,4 ,\n 5\r\n\r\n6, ,7,";
  text += numbers(kMapCells - 5, [](int) { return 9; }, " ");
  game.dir.write(kMapFileName, text);
  loadMap(game.g());
  const TileMap& map = game.g().tileMap;
  for (int y = 0; y < 5; ++y) EXPECT_EQ(map.at(0, y, 0), 3 + y);
  EXPECT_EQ(map.at(0, 5, 0), 9);
  EXPECT_EQ(map.at(99, 99, 3), 9);
}

// The parameter is how many good numbers stand before the -999.
class TileMapTerminator : public ::testing::TestWithParam<int> {};

TEST_P(TileMapTerminator, KeepsItsCellAndEmptiesEveryLaterOne) {
  const int before = GetParam();
  HeadlessGame game;
  // The old value 7 tells a cell that was left alone from one that was read (12) or emptied (255).
  fillMap(game.g().tileMap, 7);
  game.dir.write(kMapFileName, numbers(before, [](int) { return 12; }) + "-999\r\n junk that is never read");
  loadMap(game.g());
  const TileMap& map = game.g().tileMap;
  for (int k = 0; k < kMapCells; ++k) {
    const MapCell c = mapCellOfNumber(k);
    // With 100 numbers before it, the terminator is number 100, column 1 row 0. That cell keeps 7,
    // column 0 holds 12, and number 101 onwards is 255.
    const int expected = k < before ? 12 : k == before ? 7 : 255;
    ASSERT_EQ(map.at(c.x, c.y, c.layer), expected) << "number " << k;
  }
  EXPECT_EQ(map.at(-1, -1, 0), 0);
}

// The ends of the file and the places where the order rolls over: 99 is the last row of column 0,
// 100 starts column 1, and 10000 starts layer 1.
INSTANTIATE_TEST_SUITE_P(Positions, TileMapTerminator, ::testing::Values(0, 1, 99, 100, 10000, 39999),
                         [](const auto& instance) { return "before" + std::to_string(instance.param); });

TEST(TileMap, FirstNumberTerminatorLeavesNoWalls) {
  HeadlessGame game;
  game.dir.write(kMapFileName, "-999\r\n");
  loadMap(game.g());
  // The terminator's own cell keeps the 0 it had before loading, while the cells after it become
  // 255.
  EXPECT_EQ(game.g().tileMap.at(0, 0, 0), 0);
  EXPECT_EQ(game.g().tileMap.at(0, 1, 0), 255);
  EXPECT_EQ(game.g().tileMap.at(0, 0, 3), 255);
}

TEST(TileMap, FullFileIgnoresWhatFollows) {
  HeadlessGame game;
  // Reading stops once the 40,000 cells are filled, so the -999 neither empties a cell nor does
  // the text after it raise an error.
  game.dir.write(kMapFileName, numbers(kMapCells, [](int k) { return k % 2; }) + "-999\r\nnot a number 1000\r\n");
  loadMap(game.g());
  EXPECT_EQ(game.g().tileMap.at(99, 99, 3), 1);
  EXPECT_EQ(game.g().tileMap.at(99, 98, 3), 0);
}

struct BadMapCase {
  const char* label;
  std::string tail;  // what follows 10,123 good numbers
  ErrorKind kind;
  const char* message;  // part of the message
};

class TileMapBadInput : public ::testing::TestWithParam<BadMapCase> {};

TEST_P(TileMapBadInput, EndsWithAMessageNamingFileAndCell) {
  const BadMapCase& c = GetParam();
  HeadlessGame game;
  // Number 10,123 is cell x 1, y 23 of layer 1.
  game.dir.write(kMapFileName, numbers(10123, [](int) { return 1; }) + c.tail);
  try {
    loadMap(game.g());
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), c.kind);
    const std::string what = e.what();
    EXPECT_NE(what.find("maps\\rpgmap.dat"), std::string::npos) << what;
    EXPECT_NE(what.find("cell x 1, y 23, layer 1"), std::string::npos) << what;
    EXPECT_NE(what.find(c.message), std::string::npos) << what;
  }
}

// Whole numbers outside 0 to 255 and text that is no whole number give different error kinds. -998
// shows that a value close to the terminator is not taken for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileMapBadInput,
    ::testing::Values(BadMapCase{"above", "256\r\n", ErrorKind::IllegalFunctionCall, "256"},
                      BadMapCase{"negative", "-1\r\n", ErrorKind::IllegalFunctionCall, "-1"},
                      BadMapCase{"nearTerminator", "-998\r\n", ErrorKind::IllegalFunctionCall, "-998"},
                      BadMapCase{"word", "tree\r\n", ErrorKind::FileAccess, "\"tree\""},
                      BadMapCase{"fraction", "1.5\r\n", ErrorKind::FileAccess, "\"1.5\""},
                      BadMapCase{"early end", "\r\n  ", ErrorKind::InputPastEnd, "-999"}),
    test::ByLabel());

TEST(TileMap, MissingFileIsFileNotFound) {
  HeadlessGame game;
  try {
    loadMap(game.g());
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
  }
}

TEST(TileMap, SavedMapHasFortyThousandLinesAndLoadsBackUnchanged) {
  HeadlessGame game;
  std::mt19937 rng(5);
  TileMap& map = game.g().tileMap;
  for (int k = 0; k < kMapCells; ++k) {
    const MapCell c = mapCellOfNumber(k);
    map.at(c.x, c.y, c.layer) = static_cast<uint8_t>(rng() % 256);
  }
  // Fixed values for numbers 0 and 1, so that the first 12 characters of the saved text are known:
  // 5 for the first line and 7 for the second.
  map.at(0, 0, 0) = 7;
  map.at(0, 1, 0) = 255;
  map.at(-1, 5, 2) = 99;  // the ring is never written
  // Brings the maps folder into being, since a save without it is refused.
  game.dir.write("maps\\keep.txt", "");
  saveMap(game.g());

  const std::vector<uint8_t> bytes = game.dir.read(kMapFileName);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(0, 12), " 7 \r\n 255 \r\n");
  size_t lines = 0, at = 0;
  // Walks the text line by line. A line is a blank, one to three digits and a blank, so 3 to 5
  // characters, and must end in CR LF.
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(at, end - at);
    ASSERT_GE(line.size(), 3u);
    ASSERT_LE(line.size(), 5u);
    ASSERT_EQ(line.front(), ' ');
    ASSERT_EQ(line.back(), ' ');
    for (size_t i = 1; i + 1 < line.size(); ++i) ASSERT_TRUE(isdigit(static_cast<unsigned char>(line[i]))) << line;
    ++lines;
    at = end + 2;
  }
  EXPECT_EQ(lines, 40000u);

  HeadlessGame fresh;
  fresh.dir.write(kMapFileName, bytes);
  loadMap(fresh.g());
  // The comparison takes in the border ring, which the file does not carry, so the value planted
  // there is taken out first.
  map.at(-1, 5, 2) = 0;
  EXPECT_EQ(fresh.g().tileMap.cells, map.cells);
}

TEST(TileMap, SaveWithoutMapsFolderIsRefused) {
  HeadlessGame game;
  // Nothing was written below maps beforehand, unlike in the save test above.
  expectSaveRefusedKeepingOldMap(game);
}

TEST(TileMap, ToggleWallAlternatesOneAndZero) {
  HeadlessGame game;
  Game& g = game.g();
  g.actors[0].tileX = 4;
  g.actors[0].tileY = 9;
  // Starts from the value an emptied cell has: the first toggle must give 1, not 0.
  g.tileMap.at(4, 9, 3) = 255;
  toggleWall(g);
  EXPECT_EQ(g.tileMap.at(4, 9, 3), 1);
  toggleWall(g);
  EXPECT_EQ(g.tileMap.at(4, 9, 3), 0);
  toggleWall(g);
  EXPECT_EQ(g.tileMap.at(4, 9, 3), 1);
}

TEST(TileMap, PlaceTileWritesSelectedTileUnderThePlayer) {
  HeadlessGame game;
  Game& g = game.g();
  g.actors[0].tileX = 99;
  g.actors[0].tileY = 0;
  // 255 is written like any other tile value, which is how the editor empties a cell.
  g.selectedTile = 255;
  for (int layer = 0; layer < 3; ++layer) {
    placeTile(g, layer);
    EXPECT_EQ(g.tileMap.at(99, 0, layer), 255);
  }
  EXPECT_EQ(g.tileMap.at(99, 0, 3), 0);
}

TEST(TileMap, EditorWritesTheBorderRingButNothingBeyondAndSavesOnlyThePlayableArea) {
  HeadlessGame game;
  Game& g = game.g();
  g.selectedTile = 5;
  // A cell left of the map, one below it and a corner of the ring.
  for (auto [x, y] : {std::pair{-1, 3}, {3, 100}, {100, -1}}) {
    g.actors[0].tileX = static_cast<int16_t>(x);
    g.actors[0].tileY = static_cast<int16_t>(y);
    placeTile(g, 1);
    toggleWall(g);
    EXPECT_EQ(g.tileMap.at(x, y, 1), 5) << x << "," << y;
    EXPECT_EQ(g.tileMap.at(x, y, 3), 1) << x << "," << y;
    EXPECT_EQ(g.tileMap.wallAt(x, y), 1) << "the ring's wall now stops characters";
  }
  // Taken after the ring was edited, so the places further out must change neither the ring nor
  // the map.
  const TileMap before = g.tileMap;
  for (auto [x, y] : {std::pair{-2, 3}, {3, 101}, {-40, -40}, {500, 2}}) {
    g.actors[0].tileX = static_cast<int16_t>(x);
    g.actors[0].tileY = static_cast<int16_t>(y);
    placeTile(g, 0);
    toggleWall(g);
  }
  EXPECT_EQ(g.tileMap.cells, before.cells);
  // Makes the maps folder and leaves an old file for the save to replace.
  game.dir.write("maps\\rpgmap.dat", "-999");
  saveMap(g);
  const std::vector<uint8_t> saved = game.dir.read("maps\\rpgmap.dat");
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 40000) << "the file holds cells 0..99 only";
}

}  // namespace
}  // namespace qm
