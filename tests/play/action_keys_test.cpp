/*
 * Puts scan codes straight into the game state and calls the key handlers, with no keyboard bytes
 * in between. The handlers compare scanCode with previousScanCode: two equal codes mean a held
 * key, different ones a new press. The tile, wall and closing keys act on a new press, while F5
 * and the scroll keys act on each pass they are held.
 */
#include "play/action_keys.h"

#include <gtest/gtest.h>

#include "play/dispatch.h"
#include "support/minimal_game.h"

namespace qm {
namespace {

class CountingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void bell() override { ++bells; }
  int bells = 0;
};

// An editor-mode game on a platform that counts its beeps.
struct EditorGame {
  // The order of these members matters: the platform is built from the directory's path, and g
  // points to the platform, so both must exist before g and go after it.
  test::TempGameDir dir;
  CountingPlatform platform{GameFiles(dir.path()), 1};
  Game g;
  EditorGame() {
    test::writeMinimalGame(dir);
    g.run.platform = &platform;
    DeveloperSettings editor;
    editor.editorMode = 1;
    setStartValues(g, editor);
  }
  // One dispatch with this byte as the last one and `before` the one before.
  void key(int16_t code, int16_t before) {
    // Both codes are set by hand, so a pair need not follow from the call before it: a `before` of
    // 0 makes any key a new press.
    g.previousScanCode = before;
    g.scanCode = code;
    playKeys(g);
  }
};

TEST(EditorKeys, KeypadMinusAndPlusWrapAndActOncePerPress) {
  EditorGame e;
  e.key(kKeyPadMinus, 0);
  // Tile numbers run from 0 to 255 and wrap at both ends: 0 - 1 gives 255, and the next plus leads
  // back to 0.
  EXPECT_EQ(e.g.selectedTile, 255);
  e.key(kKeyPadMinus, kKeyPadMinus);  // held: no change
  EXPECT_EQ(e.g.selectedTile, 255);
  e.key(kKeyPadPlus, kKeyPadMinus);
  EXPECT_EQ(e.g.selectedTile, 0);
  e.key(kKeyPadPlus, 0);
  e.key(kKeyPadPlus, kKeyPadPlus);
  EXPECT_EQ(e.g.selectedTile, 1);
}

TEST(EditorKeys, SpaceTogglesTheWallOncePerPress) {
  EditorGame e;
  const Actor& player = e.g.actors[0];
  // Layer 3 of the map holds the wall flag. The tile under the player is read anew on each call.
  auto wall = [&] { return e.g.tileMap.at(player.tileX, player.tileY, 3); };
  ASSERT_EQ(wall(), 0);
  e.key(kKeySpace, 0);
  EXPECT_EQ(wall(), 1);
  for (int pass = 0; pass < 2; ++pass) {
    e.key(kKeySpace, kKeySpace);  // held: no change
    EXPECT_EQ(wall(), 1);
  }
  e.key(kKeySpace + 128, kKeySpace);
  // The release, code + 128, is now the code before, so the same key counts as a new press and the
  // wall goes from 1 back to 0.
  e.key(kKeySpace, kKeySpace + 128);
  EXPECT_EQ(wall(), 0);
}

TEST(EditorKeys, F5BeepsOnEveryPassItIsHeld) {
  EditorGame e;
  e.key(kKeyF5, 0);
  e.key(kKeyF5, kKeyF5);
  e.key(kKeyF5, kKeyF5);
  EXPECT_EQ(e.platform.bells, 3);
  e.key(kKeyF5 + 128, kKeyF5);
  EXPECT_EQ(e.platform.bells, 3);
}

TEST(NormalPlayKeys, EditorKeysDoNothing) {
  test::HeadlessGame game;
  Game& g = game.g();
  for (int16_t code : {kKeyPadMinus, kKeyPadPlus, kKeySpace, kKeyLeftShift}) {
    g.previousScanCode = 0;
    g.scanCode = code;
    playKeys(g);
  }
  EXPECT_EQ(g.selectedTile, 0);
}

TEST(TextBoxKeys, DownStopsAtTheEndUpStopsAtZeroCtrlNeedsTheEnd) {
  test::HeadlessGame game;
  Game& g = game.g();
  g.textBoxOpen = 1;
  g.textLines[0] = fixedText<32>("x");
  g.talkPartner = 2;
  g.savedMode = fixedText<6>("random");
  auto key = [&](int16_t code, int16_t before) {
    g.previousScanCode = before;
    g.scanCode = code;
    textBoxKeys(g);
  };
  key(kKeyDown, kKeyDown);
  EXPECT_EQ(g.textScroll, 1);
  g.textAtEnd = 1;
  key(kKeyDown, kKeyDown);
  EXPECT_EQ(g.textScroll, 1);
  key(kKeyUp, kKeyUp);
  key(kKeyUp, kKeyUp);
  EXPECT_EQ(g.textScroll, 0);
  key(kKeyCtrl, kKeyCtrl);  // held, not a new press
  EXPECT_EQ(g.textBoxOpen, 1);
  g.textAtEnd = 0;
  key(kKeyCtrl, 0);
  EXPECT_EQ(g.textBoxOpen, 1);
  g.textAtEnd = 1;
  // A new press with the end in view closes the box. Closing also fills the lines with spaces and
  // gives savedMode back to the actor in talkPartner, here slot 2.
  key(kKeyCtrl, 0);
  EXPECT_EQ(g.textBoxOpen, 0);
  EXPECT_EQ(g.textAtEnd, 0);
  EXPECT_EQ(view(g.textLines[0]), std::string(32, ' '));
  EXPECT_EQ(view(g.actors[2].mode), "random");
}

}  // namespace
}  // namespace qm
