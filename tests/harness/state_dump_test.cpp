/*
 * Builds headless games, sets a few fields and checks the JSON text that stateDumpText makes of
 * them. stateDump parses that text back into a form that keeps the order of keys, so the tests can
 * compare names in sequence as well as values and sizes. The last test writes the dump to disk and
 * compares the file with the text.
 */
#include "harness/state_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/program_version.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using Json = nlohmann::ordered_json;

// parse throws on text that is not JSON, so a malformed dump fails the test that asked for it.
Json stateDump(const Game& g, const RunEnd& end) { return Json::parse(stateDumpText(g, end)); }

TEST(StateDump, HasTheRunFiguresAndTheErrorOnlyForAnError) {
  test::HeadlessGame game(DeveloperSettings{}, 77);
  game.platform->waitForRetrace();
  game.platform->pollKeyboard();
  game.g().run.passesCompleted = 1;
  Json d = stateDump(game.g(), {"frames", ""});
  EXPECT_EQ(d["exit"], "frames");
  // An empty error text leaves the key out altogether.
  EXPECT_FALSE(d.contains("error"));
  EXPECT_EQ(d["frames"], 1);
  EXPECT_EQ(d["passes"], 1);
  // One retrace at 70 a second is 14.2857 ms, and the keyboard poll adds 1 ms: 15.2857.
  EXPECT_DOUBLE_EQ(d["virtualMs"].get<double>(), 1000.0 / 70 + 1);
  EXPECT_EQ(d["seed"], 77);
  Json e = stateDump(game.g(), {"error", "file not found: maps\\rpgmap.dat"});
  EXPECT_EQ(e["exit"], "error");
  EXPECT_EQ(e["error"], "file not found: maps\\rpgmap.dat");
  std::vector<std::string> keys;
  for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"exit", "error", "frames", "passes", "virtualMs", "seed", "state",
                                            "hardwarePalette", "tileMap"}));
}

TEST(StateDump, ActorsAreAllSixteenSlotsWithEveryField) {
  test::HeadlessGame game;
  game.g().actors[15].moveY = -3;
  Json actors = stateDump(game.g(), {"esc", ""})["state"]["actors"];
  ASSERT_EQ(actors.size(), 16u);
  const std::vector<std::string> fields = {
      "tileX",        "tileY",       "pixelX",         "pixelY",        "moveX",        "moveY",
      "walkCounter",  "clipFrameCount", "clipFrame",   "direction",     "sheet",        "mode",
      "avoidance",    "speed",       "health",         "stamina",       "strength",     "dexterity",
      "resistance",   "knockdown",   "maxHealth",      "maxStamina",    "maxStrength",  "maxDexterity",
      "maxResistance", "maxKnockdown", "spriteFile"};
  std::vector<std::string> names;
  for (auto it = actors[0].begin(); it != actors[0].end(); ++it) names.push_back(it.key());
  EXPECT_EQ(names, fields);
  EXPECT_EQ(actors[0]["tileX"], 2);
  EXPECT_EQ(actors[0]["maxDexterity"], 64);
  EXPECT_EQ(actors[1]["mode"], "follow");
  // Slot 0 has six zero bytes for its mode, and the dump keeps them. The expected string is built
  // by count, since a literal would end at its first zero.
  EXPECT_EQ(actors[0]["mode"], std::string(6, '\0'));
  EXPECT_EQ(actors[0]["spriteFile"], "charhd01.bsp");
  EXPECT_EQ(actors[2]["spriteFile"], std::string(12, '\0'));
  EXPECT_EQ(actors[15]["clipFrame"], -1);
  EXPECT_EQ(actors[15]["moveY"], -3);
}

TEST(StateDump, FixedTextsKeepTheirLengthZeroBytesAndLatin1) {
  test::HeadlessGame game;
  Game& g = game.g();
  // fixedText fills up with spaces: 5 letters and 27 spaces make 32.
  g.textLines[3] = fixedText<32>("Hello");
  g.savedMode = fixedText<6>("ghost");
  // 0xE9 is an accented e in Latin-1 and the two bytes C3 A9 in UTF-8; copied raw it would not be
  // valid JSON text.
  g.actors[4].mode[5] = '\xE9';
  Json s = stateDump(g, {"esc", ""})["state"];
  ASSERT_EQ(s["textLines"].size(), 24u);
  EXPECT_EQ(s["textLines"][0], std::string(32, '\0'));
  EXPECT_EQ(s["textLines"][3], "Hello" + std::string(27, ' '));
  EXPECT_EQ(s["savedMode"], "ghost ");
  EXPECT_EQ(s["actors"][4]["mode"], "rando\xC3\xA9");
  // "Status" and the F5h padding, as Latin-1 text.
  EXPECT_EQ(s["statusMenu"][0], "Status\xC3\xB5");
  // A zero character becomes an empty text here, unlike the fixed texts, which keep their zeros.
  EXPECT_EQ(s["dayNightState"], "");
  g.dayNightState = 'n';
  EXPECT_EQ(stateDump(g, {"esc", ""})["state"]["dayNightState"], "n");
  const std::string text = stateDump(g, {"esc", ""}).dump();
  EXPECT_NE(text.find("\"mode\":\"\\u0000\\u0000\\u0000\\u0000\\u0000\\u0000\""), std::string::npos);
}

TEST(StateDump, TablesHaveTheirShapes) {
  test::HeadlessGame game;
  Game& g = game.g();
  g.clipTable[99][15] = {2.5, 255};
  g.walkFrames[11][0] = 9;
  g.lokal[99] = 200;
  g.keyDown[127] = 1;
  // Glyph 74, row 7, column 1, with 8 by 8 cells to a glyph: the flat index 4793 comes out as
  // [74][7][1].
  g.glyphTable[74 * 64 + 7 * 8 + 1] = 5;
  g.frameBuffer[1] = 0xAB;
  g.portraits.back() = 0x0F;
  g.overlayParticles[299] = {-1, 7};
  Json s = stateDump(g, {"esc", ""})["state"];
  ASSERT_EQ(s["clipTable"].size(), 100u);
  ASSERT_EQ(s["clipTable"][0].size(), 16u);
  // Braces around name and value pairs make a JSON object; Json{-1, 7} further down makes an
  // array.
  EXPECT_EQ(s["clipTable"][0][0], (Json{{"time", 0.0}, {"frame", 0}}));
  EXPECT_EQ(s["clipTable"][99][15], (Json{{"time", 2.5}, {"frame", 255}}));
  ASSERT_EQ(s["walkFrames"].size(), 12u);
  ASSERT_EQ(s["walkFrames"][11].size(), 16u);
  EXPECT_EQ(s["walkFrames"][11][0], 9);
  EXPECT_EQ(s["lokal"].size(), 100u);
  EXPECT_EQ(s["lokal"][99], 200);
  EXPECT_EQ(s["keyDown"][127], 1);
  EXPECT_EQ(s["glyphTable"][74][7][1], 5);
  EXPECT_EQ(s["overlayParticles"][299], (Json{-1, 7}));
  const std::string frame = s["frameBuffer"];
  // Two hex digits a byte: 64000 bytes give 128000, and byte 1, set to 0xAB, is digits 2 and 3
  // counted from 0.
  ASSERT_EQ(frame.size(), 128000u);
  EXPECT_EQ(frame.substr(0, 6), "00ab00");
  EXPECT_EQ(s["mapTiles"].get<std::string>().size(), 128u * 260 * 2);
  EXPECT_EQ(s["characterFrames"].get<std::string>().size(), 252u * 260 * 2);
  const std::string portraits = s["portraits"];
  EXPECT_EQ(portraits.size(), 48000u);
  EXPECT_EQ(portraits.substr(portraits.size() - 2), "0f");
  EXPECT_EQ(s["basePalette"].size(), 256u);
  EXPECT_EQ(s["dayMinutes"].size(), 100u);
  // Names only, so a field dropped from the dump is noticed even where its value is not compared.
  for (const char* name : {"ghostMode", "keyboardEnabled", "textBoxOpen", "talkTarget", "scriptPassToggle",
                           "scanCode", "previousScanCode", "cameraX", "scrollY", "tickCounter", "clockHour",
                           "editorMode", "speedFactor", "keyboardHandlerInstalled", "versionText", "scriptName"})
    EXPECT_TRUE(s.contains(name)) << name;
  EXPECT_EQ(s["speedFactor"], 1);
  EXPECT_EQ(s["versionText"], programVersion());
}

TEST(StateDump, TileMapRunsFromMinusOneToOneHundred) {
  test::HeadlessGame game;
  Game& g = game.g();
  g.tileMap.at(-1, -1, 0) = 11;
  g.tileMap.at(100, 99, 3) = 22;
  g.tileMap.at(5, 7, 2) = 33;
  Json map = stateDump(g, {"esc", ""})["tileMap"];
  ASSERT_EQ(map.size(), 4u);
  // Coordinates -1 to 100 make 102 places, so each index is the coordinate plus 1, and the layer
  // moves to the front: at(100, 99, 3) is [3][101][100].
  ASSERT_EQ(map[0].size(), 102u);
  ASSERT_EQ(map[0][0].size(), 102u);
  EXPECT_EQ(map[0][0][0], 11);
  EXPECT_EQ(map[3][101][100], 22);
  EXPECT_EQ(map[2][6][8], 33);  // [layer][x + 1][y + 1]
}

TEST(StateDump, HardwarePaletteIsTheColourRegisters) {
  test::HeadlessGame game;
  game.platform->setColourRegister(7, 63, 1, 32);
  Json pal = stateDump(game.g(), {"esc", ""})["hardwarePalette"];
  ASSERT_EQ(pal.size(), 256u);
  // The registers come out as they were set, not stretched to 0..255.
  EXPECT_EQ(pal[7], (Json{63, 1, 32}));
  EXPECT_EQ(pal[0], (Json{0, 0, 0}));
}

TEST(StateDump, WritesValidJsonToDisk) {
  test::TempGameDir dir;
  test::HeadlessGame game;
  writeStateDump(dir.real("d.json"), game.g(), {"esc", ""});
  EXPECT_EQ(test::readText(dir.real("d.json")), stateDumpText(game.g(), {"esc", ""}) + "\n");
  // No partly written file may stay beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(dir.real("d.json.part")));
  // The folders are not made for the caller: a missing one is an error.
  EXPECT_THROW(writeStateDump(dir.real("no/such/folder/d.json"), game.g(), {"esc", ""}), std::runtime_error);
}

}  // namespace
}  // namespace qm
