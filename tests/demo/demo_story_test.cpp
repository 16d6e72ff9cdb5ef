// The demo game's story, told through the engine's own script runner on
// the real game folder: the player is put where the walkthrough takes
// him, talks with the talk detection, and text boxes are closed with the
// text-box keys. Behaviours only run inside the story's clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/run_context.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "play/action_keys.h"
#include "script/script_runner.h"
#include "support/temp_game.h"
#include "world/behaviours.h"
#include "world/tile_map.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

class DemoStory : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(QM_SOURCE_DIR) / "game", game.dir.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (int i = 0; i < 12; ++i) g.walkFrames[size_t(i)].fill(uint8_t(i));
    for (auto& a : g.actors) {
      a.clipFrame = -1;
      a.speed = 1;
    }
    for (auto& line : g.textLines) line = fixedText<32>("");
    loadMap(g);
    // The hens start beside Mara and flee from Ash; here they have run off
    // already, so that talking to Mara is not taken by a hen at her side.
    placeActor(3, 30, 40);
    placeActor(4, 33, 40);
    buildKeyboardHandler(g);
    installKeyboardHandler(g);
    // A story step that waited for keys forever would end the run instead.
    game.platform->setLimits({std::nullopt, 600000.0});
  }

  // One script pass of the main loop.
  void run() {
    if (!g.textBoxOpen) runScript(g);
  }
  void placeActor(int actor, int x, int y) {
    g.actors[size_t(actor)].tileX = int16_t(x);
    g.actors[size_t(actor)].tileY = int16_t(y);
  }
  void standAt(int x, int y, int16_t direction) {
    Actor& p = g.actors[0];
    p.tileX = int16_t(x);
    p.tileY = int16_t(y);
    p.pixelX = p.pixelY = 0;
    p.moveX = p.moveY = 0;
    p.direction = direction;
  }
  // Stands below the actor, facing it, presses the talk key's detection and
  // runs the script, which must open a text box.
  void talkTo(int actor) {
    const Actor& a = g.actors[size_t(actor)];
    standAt(a.tileX, a.tileY + 1, kUp);
    g.actors[0].pixelX = a.pixelX;
    findTalkTarget(g);
    ASSERT_EQ(g.talkTarget, actor);
    run();

    ASSERT_EQ(g.textBoxOpen, 1) << "no text box after talking to actor " << actor;
  }
  // The reader scrolls to the end and presses Ctrl.
  void closeBox() {
    ASSERT_EQ(g.textBoxOpen, 1);
    g.textAtEnd = 1;
    g.previousScanCode = 0;
    g.scanCode = 29;
    textBoxKeys(g);
    ASSERT_EQ(g.textBoxOpen, 0);
    g.scanCode = 157;
  }
  // Full-screen pictures wait for a key: Space goes down a little later.
  void pressSpaceSoon() {
    const double now = game.platform->clock().ms();
    game.platform->queueKeys({{now + 20, 57}, {now + 60, 57 | 0x80}});
  }
  int textLineCount() const {
    int n = 0;
    for (const auto& line : g.textLines) n += view(line) != std::string(32, ' ');
    return n;
  }
  std::string modeOf(int actor) const { return std::string(view(g.actors[size_t(actor)].mode)); }

  HeadlessGame game;
  Game& g = game.g();
};

TEST_F(DemoStory, OpeningShowsALongTextAndMakesWrenWait) {
  run();
  ASSERT_EQ(g.textBoxOpen, 1);
  EXPECT_GT(textLineCount(), 5) << "the opening should need scrolling";
  EXPECT_EQ(modeOf(1), "wait  ");
  EXPECT_EQ(g.actors[1].moveX, -16);
  closeBox();
  run();
  EXPECT_EQ(g.textBoxOpen, 0) << "the opening must not come back";
}

TEST_F(DemoStory, MaraSendsAshToWrenFirst) {
  run();
  closeBox();
  talkTo(2);
  EXPECT_EQ(g.lokal[2], 0);
  closeBox();
  EXPECT_EQ(modeOf(2), "circle");
}

TEST_F(DemoStory, TheWholeTaleEndsWithTheLanternAndWrenFollowing) {
  run();  // the opening
  closeBox();

  talkTo(1);  // Wren
  EXPECT_GT(textLineCount(), 5);
  closeBox();
  run();
  EXPECT_EQ(g.lokal[1], 2);
  EXPECT_EQ(modeOf(1), "follow");
  EXPECT_EQ(g.actors[1].speed, 2);

  talkTo(2);  // Mara asks for her key
  closeBox();
  EXPECT_EQ(g.lokal[2], 1);
  EXPECT_EQ(modeOf(2), "circle");

  standAt(52, 27, kDown);  // the glint in the wheat: Tobin's letter, put away with Space
  pressSpaceSoon();
  run();
  EXPECT_EQ(g.lokal[2], 2);
  EXPECT_EQ(g.tileMap.at(52, 27, 0), 15) << "the glint is gone";
  closeBox();

  talkTo(2);  // the key goes back
  closeBox();
  run();
  EXPECT_EQ(g.lokal[2], 4);
  EXPECT_EQ(modeOf(2), "stay  ");
  EXPECT_EQ(g.actors[2].tileX, 37);
  EXPECT_EQ(g.actors[2].tileY, 15);

  standAt(35, 16, kRight);  // at the inn: the cut-scene plays inside this run
  run();
  EXPECT_EQ(g.lokal[2], 5);
  EXPECT_EQ(g.tileMap.at(37, 14, 1), 51) << "the door is open";
  EXPECT_EQ(g.tileMap.at(37, 14, 3), 0);
  EXPECT_EQ(g.keyboardEnabled, 1);
  EXPECT_EQ(g.ghostMode, 0);
  EXPECT_EQ(g.clipRunning, 0);
  EXPECT_EQ(g.actors[2].tileX, 76);
  EXPECT_EQ(g.actors[2].tileY, 6);
  EXPECT_EQ(g.actors[2].moveY, 0);
  EXPECT_EQ(modeOf(3), "random") << "the hens are back to their ways";
  EXPECT_EQ(modeOf(4), "random");
  closeBox();

  standAt(37, 14, kUp);  // through the door
  run();
  EXPECT_EQ(g.actors[0].tileX, 75);
  EXPECT_EQ(g.actors[0].tileY, 11);
  EXPECT_EQ(g.actors[1].tileX, 75);

  talkTo(2);  // Mara inside, through the inn's own script
  EXPECT_EQ(g.scriptName, g.mainScriptName);
  EXPECT_GT(textLineCount(), 5);
  closeBox();
  run();
  EXPECT_EQ(g.lokal[3], 2);
  EXPECT_EQ(g.walkFrames[0][0], 18);
  EXPECT_EQ(g.walkFrames[1][0], 19);
  EXPECT_EQ(g.walkFrames[2][0], 20);
  EXPECT_EQ(g.walkFrames[3][0], 3);

  standAt(75, 12, kDown);  // the door mat leads out again
  run();
  EXPECT_EQ(g.actors[0].tileX, 37);
  EXPECT_EQ(g.actors[0].tileY, 15);

  EXPECT_EQ(g.lokal[1], 2);
  EXPECT_EQ(g.lokal[2], 5);
  EXPECT_EQ(g.lokal[3], 2);
  EXPECT_EQ(modeOf(1), "follow");
  EXPECT_EQ(g.blockDepth, 0);
}

TEST_F(DemoStory, HensAnswerWithShortBoxesThatCloseAtOnce) {
  run();
  closeBox();
  placeActor(3, 40, 30);
  talkTo(3);
  EXPECT_LE(textLineCount(), 5);
  closeBox();
  EXPECT_EQ(modeOf(3), "random");
}

TEST_F(DemoStory, TheJettyTextComesOnce) {
  run();
  closeBox();
  standAt(8, 18, kUp);
  run();
  EXPECT_EQ(g.lokal[5], 1);
  closeBox();
  run();
  EXPECT_EQ(g.textBoxOpen, 0);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST_F(DemoStory, HiddenKeyShowsWrensMapUntilAKeyIsPressed) {
  run();
  closeBox();
  const double before = game.platform->clock().ms();
  g.scanCode = 50;  // M
  pressSpaceSoon();
  run();
  EXPECT_GT(game.platform->clock().ms(), before + 19) << "the picture did not wait for a key";
  EXPECT_EQ(g.textBoxOpen, 0);
}

}  // namespace
}  // namespace qm::test
