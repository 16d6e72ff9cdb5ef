// F5 in the editor: the map is saved on every pass the key is held, the
// author is told once per press.
#include <gtest/gtest.h>

#include "play/action_keys.h"
#include "play/dispatch.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/tile_map.h"

namespace qm {
namespace {

TEST(EditorSave, F5SavesOnEveryHeldPassAndSaysSoOncePerPress) {
  DeveloperSettings editor;
  editor.editorMode = 1;
  test::HeadlessGame game(editor);
  test::writeMinimalGame(game.dir);
  GameState& g = game.g();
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
    EXPECT_TRUE(saved == mapFileBytes(g.tileMap)) << int{p.placed};
  }
}

}  // namespace
}  // namespace qm
