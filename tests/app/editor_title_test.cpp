/*
 * Checks the editor's title line twice over: as the text editorTitleText builds from the player's
 * cell and the selected tile, and as what mainLoopPass puts on the platform's title. The first two
 * tests set up the state by hand and need no start-up.
 */
#include "app/editor_title.h"

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

DeveloperSettings editor() {
  DeveloperSettings s;
  s.editorMode = 1;
  return s;
}

TEST(EditorTitle, NamesTheCellUnderThePlayerItsLayersAndSelectedTile) {
  test::HeadlessGame game(editor());
  Game& g = game.g();
  g.actors[0].tileX = 12;
  g.actors[0].tileY = 34;
  g.tileMap.at(12, 34, 0) = 5;
  g.tileMap.at(12, 34, 1) = 255;
  g.tileMap.at(12, 34, 2) = 125;
  g.tileMap.at(12, 34, 3) = 1;
  g.selectedTile = 7;
  EXPECT_EQ(editorTitleText(g), "Quillmarsh editor - cell (12, 34) layers 5 255 125 1 - selectedTile 7");
}

TEST(EditorTitle, ACellBeyondTheTableShowsNoValues) {
  test::HeadlessGame game(editor());
  Game& g = game.g();
  g.actors[0].tileX = 101;
  g.actors[0].tileY = -1;
  // Four dashes stand for the layers; the fifth is the separator before selectedTile.
  EXPECT_EQ(editorTitleText(g), "Quillmarsh editor - cell (101, -1) layers - - - - - selectedTile 0");
}

TEST(EditorTitle, EveryEditorPassShowsItAndPlayLeavesTheTitleAlone) {
  for (int16_t mode : {int16_t{0}, int16_t{1}}) {
    DeveloperSettings settings;
    settings.editorMode = mode;
    test::HeadlessGame game(settings);
    test::writeMinimalGame(game.dir);
    Game& g = game.g();
    ASSERT_EQ(startUp(g, settings), StartResult::Running);
    mainLoopPass(g);
    EXPECT_EQ(game.platform->title(), mode == 1 ? editorTitleText(g) : "") << mode;
    if (mode == 1) {
      // A second pass with another tile shows that the title follows the state and is not set just
      // once.
      g.selectedTile = 9;
      mainLoopPass(g);
      EXPECT_NE(game.platform->title().find("selectedTile 9"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qm
