#include "app/live_reload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheets.h"

namespace qm {
namespace {

// A headless platform that keeps the notices a window would show in its title.
class NoticePlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void showNotice(const std::string& text) override { notices.push_back(text); }
  std::vector<std::string> notices;
};

// The minimal game started up and played for a few passes, the files watched.
struct WatchedGame {
  WatchedGame() {
    test::writeMinimalGame(dir);
    g->run.platform = &platform;
    EXPECT_EQ(startUp(*g, {}), StartResult::Running);
    reload = std::make_unique<LiveReload>(*g, "quillmarsh");
    passes(3);
  }
  void passes(int n) {
    for (int i = 0; i < n; ++i) {
      mainLoopPass(*g);
      reload->betweenPasses(*g);
    }
  }
  // The share of the frame in one colour.
  size_t pixelsOf(uint8_t colour) const { return static_cast<size_t>(std::count(g->frameBuffer.begin(), g->frameBuffer.end(), colour)); }

  test::TempGameDir dir;
  NoticePlatform platform{GameFiles(dir.path()), 1};
  std::unique_ptr<Game> g = std::make_unique<Game>();
  std::unique_ptr<LiveReload> reload;
};

// The minimal game's map with layer 0 all `tile` (the minimal sheets give
// tile v the colour 1 + v).
std::string mapOf(int tile) {
  std::string map;
  for (int layer = 0; layer < 4; ++layer)
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) {
        const bool edge = x == 0 || y == 0 || x == 99 || y == 99;
        map += " " + std::to_string(layer == 0 ? tile : layer == 3 ? (edge ? 1 : 0) : 255) + " \r\n";
      }
  return map;
}

std::string paletteOf(long entry) {
  std::string text;
  for (int k = 0; k < 256; ++k) text += " " + std::to_string(entry) + " \r\n";
  return text;
}

TEST(LiveReload, ChangedMapShowsAtTheNextLookWhileTheStateStays) {
  WatchedGame game;
  Game& g = *game.g;
  g.lokal[4] = 42;
  g.actors[0].tileX = 12;
  g.actors[0].tileY = 9;
  g.tileMap.at(-1, 5, 0) = 77;  // the ring, written by a script
  EXPECT_GT(game.pixelsOf(2), 40000u);  // tile 1
  game.passes(10);                      // 13 passes since the look began
  game.dir.write("maps\\rpgmap.dat", mapOf(2));
  game.passes(int{LiveReload::kCheckPasses} - 14);  // one pass short of the look
  EXPECT_EQ(g.tileMap.at(5, 5, 0), 1);
  game.passes(1);
  EXPECT_EQ(g.tileMap.at(5, 5, 0), 2);
  EXPECT_EQ(g.tileMap.at(-1, 5, 0), 0);  // as loading leaves it
  game.passes(1);
  EXPECT_GT(game.pixelsOf(3), 40000u);  // the world picture drawn anew
  EXPECT_EQ(game.pixelsOf(2), 0u);
  EXPECT_EQ(g.actors[0].tileX, 12);
  EXPECT_EQ(g.actors[0].tileY, 9);
  EXPECT_EQ(g.lokal[4], 42);
  EXPECT_TRUE(game.platform.notices.empty());
}

// A file that does not load keeps the old one, says why on standard error
// and in the title once, and the next good file loads.
TEST(LiveReload, BrokenFileKeepsTheOldOneAndSaysWhy) {
  struct Case {
    const char* name;
    std::string broken;
    const char* why;
  };
  const std::string map = mapOf(2);
  const Case cases[] = {
      {"maps\\rpgmap.dat", map.substr(0, map.size() / 2), "input past end of file: maps\\rpgmap.dat"},
      {"tiles\\tiles.pal", paletteOf(64), "illegal function call"},
      {"data\\date\\date.txt", "60\r\n24\r\n5\r\n", "input past end of file: data\\date\\date.txt"},
      {"tiles\\tiles2.bsp", std::string("\xFD\x00\xA0", 3), "tiles\\tiles2.bsp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedGame game;
    Game& g = *game.g;
    const std::unique_ptr<Game> before = std::make_unique<Game>(g);
    const Rgb6 shown = game.platform.colourRegisters()[200];
    game.dir.write(c.name, c.broken);
    testing::internal::CaptureStderr();
    game.reload->checkNow(g);
    game.reload->checkNow(g);  // the same broken file is told once
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("quillmarsh: ") + c.name + " not reloaded, the old one stays: "), std::string::npos)
        << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    ASSERT_EQ(game.platform.notices.size(), 1u);
    EXPECT_EQ(err, "quillmarsh: " + game.platform.notices[0] + "\n");
    EXPECT_EQ(g.tileMap.cells, before->tileMap.cells);
    EXPECT_EQ(g.basePalette, before->basePalette);
    EXPECT_EQ(g.mapTiles, before->mapTiles);
    EXPECT_EQ(g.characterFrames, before->characterFrames);
    EXPECT_EQ(g.dayMinutes, before->dayMinutes);
    EXPECT_EQ(g.hoursPerDay, before->hoursPerDay);
    EXPECT_EQ(game.platform.colourRegisters()[200].g, shown.g);
    game.passes(2);  // the game goes on
  }
  WatchedGame game;
  game.dir.write("maps\\rpgmap.dat", map.substr(0, 1000));
  testing::internal::CaptureStderr();
  game.reload->checkNow(*game.g);
  game.dir.write("maps\\rpgmap.dat", map);
  game.reload->checkNow(*game.g);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("quillmarsh: reloaded maps\\rpgmap.dat\n"), std::string::npos);
  EXPECT_EQ(game.g->tileMap.at(5, 5, 0), 2);
}

TEST(LiveReload, MissingFileIsToldOnceAndLoadsWhenBack) {
  WatchedGame game;
  const std::vector<uint8_t> font = game.dir.read("font\\type02.txt");
  std::filesystem::remove(game.dir.real("font\\type02.txt"));
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) game.reload->checkNow(*game.g);
  game.dir.write("font\\type02.txt", std::string("Z\r\n") + std::string(font.begin() + 3, font.end()));
  game.reload->checkNow(*game.g);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "quillmarsh: font\\type02.txt not reloaded, the old one stays: file not found: font\\type02.txt\n"
            "quillmarsh: reloaded font\\type02.txt\n");
  EXPECT_EQ(game.g->glyphChars[0], "Z");
  EXPECT_EQ(game.g->glyphChars[1], "1");
}

// The palette is shown as the clock has it: dimmed at night.
TEST(LiveReload, PaletteShowsAsTheTimeOfDayHasIt) {
  for (const char state : {'n', 'd'}) {
    WatchedGame game;
    Game& g = *game.g;
    g.dayNightState = state;
    game.dir.write("tiles\\tiles.pal", paletteOf(63 + 256 * 63 + 65536 * 63));
    game.reload->checkNow(g);
    EXPECT_EQ(g.basePalette[9], 63 + 256 * 63 + 65536 * 63);
    const Rgb6 shown = game.platform.colourRegisters()[200];
    EXPECT_EQ(shown.r, state == 'n' ? 53 : 63);
    EXPECT_EQ(shown.g, state == 'n' ? 48 : 63);
    EXPECT_EQ(g.dayNightState, state);
  }
}

// Sheets, portraits and the font picture come into their tables; the font,
// read through the screen, leaves the screen as it was.
TEST(LiveReload, SheetsPortraitsAndFontLoadIntoTheirTables) {
  WatchedGame game;
  Game& g = *game.g;
  std::vector<uint8_t> sheet(64000, 9);
  sheet[169 * 320 + 288] = 240;
  game.dir.write("tiles\\tiles1.bsp", test::makeScreenSave(sheet));
  std::vector<uint8_t> portrait = {0x00, 0x03, 64, 0};
  portrait.resize(6148, 5);
  game.dir.write("tiles\\Charhd02.bsp", test::makeImageSave(portrait));
  game.dir.write("font\\type02.bmp", test::makeBmp8(160, 56, std::vector<uint8_t>(160 * 56, 2)));
  const Screen shown = game.platform.videoMemory();
  const auto tilesBefore = g.mapTiles;
  game.reload->checkNow(g);
  EXPECT_EQ(game.platform.videoMemory(), shown);
  EXPECT_EQ(g.keyColour, 240);
  EXPECT_EQ(g.characterFrames[72 * kTileBlockBytes + 4], 9);  // sheet 2 from tiles1.bsp
  EXPECT_EQ(g.mapTiles, tilesBefore);                         // tiles2.bsp as it was
  EXPECT_EQ(g.portraits[kPortraitSlotBytes + 4], 5);
  EXPECT_EQ(g.portraits[4], 7);
  EXPECT_EQ(g.glyphTable[0], 2);  // the corner of glyph 0 is ink now
  game.passes(1);
  EXPECT_LT(game.pixelsOf(9), 1000u);
  game.dir.write("tiles\\tiles2.bsp", test::makeScreenSave(sheet));
  game.reload->checkNow(g);
  game.passes(1);
  EXPECT_GT(game.pixelsOf(9), 40000u);  // the map drawn with the new tiles
}

// The clock takes the new values; the time of day stays unless it lies
// past the end of the new hour or day.
TEST(LiveReload, ClockFileKeepsTheTimeOfDayWhereItFits) {
  struct Case {
    const char* file;
    int16_t minute, hour;
    int16_t minuteAfter, hourAfter;
  };
  const Case cases[] = {
      {"30, 12, 0,0,0,0,0,0,0,0,0,0,0,0", 7, 3, 7, 3},
      {"30, 12, 0,0,0,0,0,0,0,0,0,0,0,0", 40, 3, 0, 4},
      {"30, 12, 0,0,0,0,0,0,0,0,0,0,0,0", 40, 11, 0, 0},
      {"2, 3, 1, 0, -1", 1, 20, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WatchedGame game;
    Game& g = *game.g;
    g.clockMinute = c.minute;
    g.clockHour = c.hour;
    g.tickCounter = 100;
    game.dir.write("data\\date\\date.txt", c.file);
    game.reload->checkNow(g);
    EXPECT_EQ(g.clockMinute, c.minuteAfter);
    EXPECT_EQ(g.clockHour, c.hourAfter);
    EXPECT_EQ(g.tickCounter, 100);
    EXPECT_EQ(g.hoursPerDay, c.file[0] == '2' ? 3 : 12);
  }
}

}  // namespace
}  // namespace qm
