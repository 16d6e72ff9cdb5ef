/*
 * Checks that drawing the world with a kept picture gives the same screen as drawing it from
 * scratch. literalPicture is the reference and drawn is one pass of the code under test. One table
 * lists changes that show and must lead to a new picture; the other lists changes out of view that
 * must leave the kept one in use. Reuse cannot be seen on a correct screen, so those tests spoil
 * the kept picture and look for the damage. A random run then mixes changes with unchanged passes.
 */
#include "world/world_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "oracles/literal_world.h"
#include "support/case_names.h"
#include "support/world_fixture.h"

namespace qm {
namespace {

using test::blockSlot;
using test::FixtureWorld;
using test::pick;

// The literal world on a cleared frame, drawn on a copy of the state.
Screen literalPicture(const GameState& g) {
  // Drawing can alter the state, such as the camera when it is clamped, so the reference works on
  // a copy and the tested game stays as it was.
  GameState literal = g;
  literal.frameBuffer.fill(0);
  oracle::drawWorldLiteral(literal);
  return literal.frameBuffer;
}

// One pass's drawing over whatever the last pass left on the frame.
Screen drawn(Game& g, uint8_t leftOver) {
  // Callers pass a different value each pass, so a pixel that the drawing fails to overwrite shows
  // up as a difference.
  g.frameBuffer.fill(leftOver);
  drawWorldOnClearedFrame(g);
  return g.frameBuffer;
}

// One change to the world between two passes. The same type serves the changes that show and those
// that do not.
struct ChangeCase {
  const char* label;
  std::function<void(Game&)> before;  // how the world is set up
  std::function<void(Game&)> change;  // what then changes between two passes
};

// Stands in where a case needs no special setup or, in the table of unseen changes, no change.
void nothing(Game&) {}

// Each change shows on the screen, so a picture kept across it would be stale.
const ChangeCase kChanges[] = {
    {"cellOfLayer0", nothing, [](Game& g) { g.tileMap.at(4, 4, 0) = 125; }},
    {"cellOfLayer1", nothing, [](Game& g) { g.tileMap.at(4, 4, 1) = 2; }},
    {"cellOfLayer2", nothing, [](Game& g) { g.tileMap.at(2, 3, 2) = 3; }},
    {"emptiedCell", nothing, [](Game& g) { g.tileMap.at(3, 2, 1) = 255; }},
    {"cellLeftOfTheCameraShownByTheScroll", [](Game& g) { g.cameraX = 4, g.actors[0].pixelX = -8; },
     [](Game& g) { g.tileMap.at(3, 1, 0) = 3; }},
    {"cellOfTheLastRowShown", [](Game& g) { g.cameraY = 5, g.actors[0].pixelY = 10; },
     [](Game& g) { g.tileMap.at(8, 18, 0) = 125; }},
    {"wallCellInTheEditor", [](Game& g) { g.editorMode = 1; }, [](Game& g) { g.tileMap.at(8, 8, 3) = 1; }},
    {"pixelsOfAShownTile", nothing, [](Game& g) { blockSlot(g.mapTiles, 1)[4 + 40] = 99; }},
    {"shapeOfAShownTile", nothing, [](Game& g) { test::writeBlockHeader(blockSlot(g.mapTiles, 2), 8, 24); }},
    {"pixelsOfAShownFrame", nothing,
     [](Game& g) { blockSlot(g.characterFrames, g.actors[4].sheet * 36 + 20)[4 + 16 * 8 + 8] = 99; }},
    {"walkFrameTable", nothing, [](Game& g) { g.walkFrames[3][1] = 9; }},
    {"characterStepsAPixel", nothing, [](Game& g) { ++g.actors[1].pixelX; }},
    {"characterStepsAPixelDown", nothing, [](Game& g) { ++g.actors[1].pixelY; }},
    {"characterStepsAPixelUp", [](Game& g) { g.actors[1].pixelY = 8; }, [](Game& g) { --g.actors[1].pixelY; }},
    {"characterChangesCell", nothing, [](Game& g) { ++g.actors[4].tileY; }},
    {"characterClipFrame", nothing, [](Game& g) { g.actors[4].clipFrame = 21; }},
    {"characterWalkPhase", nothing, [](Game& g) { g.actors[1].walkCounter = 8; }},
    {"characterTurns", nothing, [](Game& g) { g.actors[1].direction = kDown; }},
    {"characterSheet", nothing, [](Game& g) { g.actors[4].sheet = 1; }},
    {"characterComesIntoView", nothing, [](Game& g) { g.actors[3].tileX = 2; }},
    {"characterLeavesTheView", nothing, [](Game& g) { g.actors[4].tileX = 40; }},
    {"characterSlotsInUse", nothing, [](Game& g) { g.actorCount = 4; }},
    {"cameraMoves", nothing, [](Game& g) { g.cameraY = 1; }},
    {"cameraClampedBack", [](Game& g) { g.cameraX = 85, g.actors[0].pixelX = 5, g.tileMap.at(85, 2, 0) = 125; },
     [](Game& g) { g.cameraX = 79; }},
    {"playerOffsetScrolls", nothing, [](Game& g) { g.actors[0].pixelX = 3; }},
    {"cameraLocks", [](Game& g) { g.actors[0].pixelX = 3; }, [](Game& g) { g.cameraLocked = 1; }},
    {"editorOn", nothing, [](Game& g) { g.editorMode = 1; }},
    {"playerDotted", nothing, [](Game& g) { g.dottedPlayer = 1; }},
    {"keyColour", nothing, [](Game& g) { g.keyColour = 100; }},
};

class WorldPictureChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(WorldPictureChange, IsDrawnAfreshAsTheLiteralDrawingShowsIt) {
  FixtureWorld w;
  Game& g = w.g;
  // The cases name fixed cells that count on the camera being at the origin. A case that needs
  // another view moves it in its own setup, so this must come first.
  g.cameraX = 0, g.cameraY = 0;
  GetParam().before(g);
  const Screen first = literalPicture(g);
  ASSERT_EQ(drawn(g, 7), first);
  ASSERT_EQ(drawn(g, 8), first);  // the second pass may copy the first
  GetParam().change(g);
  const Screen changed = literalPicture(g);
  // If the reference did not differ, a stale picture would pass the checks below and the case
  // would prove nothing.
  ASSERT_NE(changed, first) << "the change must show";
  EXPECT_EQ(drawn(g, 9), changed);
  // The second pass checks the picture kept after the change, not just the fresh drawing.
  EXPECT_EQ(drawn(g, 10), changed);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldPictureChange, ::testing::ValuesIn(kChanges), test::ByLabel());

// What the view does not show leaves the kept picture in use: a spoiled copy
// of it comes back on the next pass.
const ChangeCase kUnseen[] = {
    {"nothing", nothing, nothing},
    {"cellBeyondTheView", nothing, [](Game& g) { g.tileMap.at(40, 40, 0) = 3; }},
    {"wallCellOutsideTheEditor", nothing, [](Game& g) { g.tileMap.at(4, 4, 3) = 1; }},
    {"tileNotShown", nothing, [](Game& g) { blockSlot(g.mapTiles, 60)[4] = 1; }},
    {"characterBeyondTheViewMoves", nothing, [](Game& g) { g.actors[3].tileY = 50; }},
    {"characterSlotNotInUse", nothing, [](Game& g) { g.actors[9].tileX = 2; }},
};

class WorldPictureUnseen : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(WorldPictureUnseen, KeepsThePicture) {
  FixtureWorld w;
  Game& g = w.g;
  g.cameraX = 0, g.cameraY = 0;
  drawn(g, 7);
  // Flips one pixel of the kept picture, column 274 of row 3. Drawing afresh would put the right
  // colour back, so getting the flipped one on the next pass proves the picture was copied. A
  // first pass must have filled the picture before this.
  g.run.worldPicture->picture[1234] ^= 0xFF;
  const Screen spoiled = g.run.worldPicture->picture;
  GetParam().change(g);
  EXPECT_EQ(drawn(g, 8), spoiled);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldPictureUnseen, ::testing::ValuesIn(kUnseen), test::ByLabel());

// A tile that comes into view as the camera moves is watched from then on.
TEST(WorldPicture, TileBroughtIntoViewIsWatched) {
  FixtureWorld w;
  Game& g = w.g;
  // Tile 4 is painted in one colour and put in column 30, which is outside the view while the
  // camera is at 0. With the camera at 15 it appears 15 columns from the left edge.
  test::paintTile(blockSlot(g.mapTiles, 4), [](int, int) { return 44; });
  g.tileMap.at(30, 2, 0) = 4;
  g.cameraX = 0, g.cameraY = 0;
  drawn(g, 7);
  g.cameraX = 15;
  ASSERT_EQ(drawn(g, 8), literalPicture(g));
  // Pixel 17 after the 4-byte header is row 1, column 1 of the tile. If the tiles being watched
  // were still those of the first view, this change would go unnoticed and the old colour would
  // stay.
  blockSlot(g.mapTiles, 4)[4 + 17] = 45;
  EXPECT_EQ(drawn(g, 9), literalPicture(g));
}

// A kept picture still leaves the camera clamped as drawWorld does.
TEST(WorldPicture, KeptPictureStillClampsTheCamera) {
  FixtureWorld w;
  Game& g = w.g;
  g.cameraX = 0, g.cameraY = 87;
  drawn(g, 7);
  // Clamping turns -5 into 0 and 90 into 87, the view already drawn, so the kept picture is still
  // right. The camera and the scroll values must be corrected all the same, even though nothing is
  // drawn again.
  g.cameraX = -5, g.cameraY = 90;
  g.scrollX = g.scrollY = 4;
  const Screen kept = g.run.worldPicture->picture;
  EXPECT_EQ(drawn(g, 8), kept);
  EXPECT_EQ(g.cameraX, 0);
  EXPECT_EQ(g.cameraY, 87);
  EXPECT_EQ(g.scrollX, 0);
  EXPECT_EQ(g.scrollY, 0);
}

// Random worlds changed a little between passes, or not at all: every pass
// equals the literal drawing.
TEST(WorldPicture, MatchesLiteralOverRandomChanges) {
  // The fixed seed makes a failure repeatable; the trial and step in the message then lead back to
  // the same world.
  std::mt19937 rng(5);
  test::HeadlessGame game;
  Game& g = game.g();
  // The changes share the game and the generator by reference, so each call acts on the world as
  // earlier steps left it.
  const std::function<void()> changes[] = {
      [&] { g.tileMap.at(g.cameraX + pick(rng, -1, 20), g.cameraY + pick(rng, -1, 13), pick(rng, 0, 3)) =
                static_cast<uint8_t>(pick(rng, 0, 255)); },
      [&] {  // mostly the block of a cell in view
        // The pick reaches one cell beyond the view on each side, and the clamp keeps it within
        // the playable map.
        const int x = std::clamp(g.cameraX + pick(rng, -1, 20), 0, 99), y = std::clamp(g.cameraY + pick(rng, -1, 13), 0, 99);
        const uint8_t shown = g.tileMap.at(x, y, pick(rng, 0, 2));
        // A shown value below 126 names the tile block to alter, so the change is likely to be
        // visible. For a higher one, such as 255 for an empty cell, a random block is taken
        // instead.
        const int v = shown < 126 ? shown : pick(rng, 0, 127);
        blockSlot(g.mapTiles, v)[pick(rng, 0, kTileBlockBytes - 1)] = static_cast<uint8_t>(pick(rng, 0, 255));
      },
      [&] { g.characterFrames[static_cast<size_t>(pick(rng, 0, 251 * kTileBlockBytes))] = static_cast<uint8_t>(pick(rng, 0, 7)); },
      [&] {
        Actor& a = g.actors[static_cast<size_t>(pick(rng, 0, 15))];
        // The chosen field moves by at most 2 either way and is not held in range, so the drawing
        // also meets odd positions, frames, directions and sheets.
        int16_t* fields[] = {&a.tileX, &a.tileY, &a.pixelX, &a.pixelY, &a.clipFrame, &a.walkCounter, &a.direction, &a.sheet};
        *fields[pick(rng, 0, 7)] += static_cast<int16_t>(pick(rng, -2, 2));
      },
      [&] { g.walkFrames[static_cast<size_t>(pick(rng, 0, 11))][static_cast<size_t>(pick(rng, 0, 15))] = static_cast<uint8_t>(pick(rng, 0, 40)); },
      [&] { g.actorCount = static_cast<int16_t>(pick(rng, 0, 16)); },
      [&] { g.cameraX = static_cast<int16_t>(g.cameraX + pick(rng, -1, 1)), g.cameraY = static_cast<int16_t>(g.cameraY + pick(rng, -1, 1)); },
      [&] { g.cameraX = static_cast<int16_t>(g.cameraX + pick(rng, -30, 30)); },
      [&] { g.cameraLocked = static_cast<int16_t>(pick(rng, 0, 1)); },
      [&] { g.editorMode = static_cast<int16_t>(pick(rng, 0, 1)); },
      [&] { g.dottedPlayer = static_cast<int16_t>(pick(rng, 0, 1)); },
      [&] { g.keyColour = static_cast<int16_t>(pick(rng, 0, 7)); },
  };
  for (int trial = 0; trial < 60; ++trial) {
    test::randomWorld(g, rng, trial);
    // Every other world shows few tile values, so that moving the camera changes which.
    if (trial % 2 == 1)
      for (uint8_t& c : g.tileMap.cells) c = static_cast<uint8_t>(pick(rng, 0, 63) == 0 ? pick(rng, 0, 30) : 255);
    for (int step = 0; step < 30; ++step) {
      // About one step in three changes something. The others repeat the pass on the same state,
      // which is where a kept picture can be used.
      if (pick(rng, 0, 2) == 0) changes[pick(rng, 0, static_cast<int>(std::size(changes)) - 1)]();
      // The reference must come first, because the tested pass may clamp the camera in the game
      // itself.
      const Screen want = literalPicture(g);
      ASSERT_EQ(drawn(g, static_cast<uint8_t>(step)), want) << "trial " << trial << ", step " << step;
    }
  }
}

}  // namespace
}  // namespace qm
