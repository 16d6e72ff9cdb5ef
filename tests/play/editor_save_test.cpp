// F5 in the editor: the map is saved on every pass the key is held and the
// author is told once per press.
#include <string>

#include <gtest/gtest.h>

#include "play/action_keys.h"
#include "play/dispatch.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/tile_map.h"

namespace qm {
namespace {

// The map file as its format describes it: a record " N \r\n" per cell,
// layer by layer, column by column, row by row within a column.
std::string expectedMapFile(const TileMap& map) {
  std::string text;
  for (int layer = 0; layer < 4; ++layer)
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) text += " " + std::to_string(map.at(x, y, layer)) + " \r\n";
  return text;
}

TEST(EditorSave, F5SavesOnEveryHeldPassAndSaysSoOncePerPress) {
  DeveloperSettings editor;
  editor.editorMode = 1;
  test::HeadlessGame game(editor);
  test::writeMinimalGame(game.dir);
  Game& g = game.g();
  loadMap(g);

  struct Pass {
    int16_t previous;
    uint8_t placed;  // layer-0 value of cell (3, 3) before the pass
    const char* said;
  };
  const Pass passes[] = {{0, 7, "saved maps\\rpgmap.dat\n"},
                         {kKeyF5, 8, ""},
                         {kKeyF5, 9, ""},
                         {kKeyF5 + 128, 10, "saved maps\\rpgmap.dat\n"}};
  for (const Pass& p : passes) {
    g.tileMap.at(3, 3, 0) = p.placed;
    g.scanCode = kKeyF5;
    g.previousScanCode = p.previous;
    testing::internal::CaptureStderr();
    playKeys(g);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), p.said) << int{p.placed};
    const std::vector<uint8_t> saved = game.dir.read("maps\\rpgmap.dat");
    const std::string text(saved.begin(), saved.end());
    // Cell (3, 3) of layer 0 is record 3 * 100 + 3.
    size_t record = 0;
    for (int k = 0; k < 303; ++k) record = text.find("\r\n", record) + 2;
    EXPECT_EQ(text.substr(record, text.find("\r\n", record) - record), " " + std::to_string(p.placed) + " ");
    EXPECT_TRUE(text == expectedMapFile(g.tileMap)) << int{p.placed};
  }
}

}  // namespace
}  // namespace qm
