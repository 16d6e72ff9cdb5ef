/*
 * Brings the game up, fresh or resumed, and then repeats one pass: light and keys, script,
 * behaviours and movement, drawing, the copy to video memory and the retrace wait. One of the two
 * start-ups must run before the first pass. The loop has no exit of its own and ends by an
 * exception.
 */
#include "app/main_loop.h"

#include "app/editor_title.h"
#include "app/title_screen.h"
#include "core/numbers.h"
#include "gfx/day_night.h"
#include "gfx/font.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "play/dispatch.h"
#include "screens/position_line.h"
#include "screens/text_box.h"
#include "script/script_runner.h"
#include "world/behaviours.h"
#include "world/movement.h"
#include "world/overlay.h"
#include "world/render.h"
#include "world/sheet_conversion.h"
#include "world/sheets.h"
#include "world/tile_map.h"
#include "world/world_picture.h"

namespace qm {

StartResult startUp(Game& g, const DeveloperSettings& settings) {
  initFrameLibrary();
  // Step 2: the tables of g are zero-filled by construction.
  setStartValues(g, settings);
  // Step 4: the platform's generator was seeded when it was made.
  g.run.platform->setDisplayMode();
  // A conversion run stops here, with the display mode set but no font, map or keyboard handler;
  // the caller then starts no loop.
  if (g.convertTilesAtStart == 1) {
    convertSheets(g);
    return StartResult::Converted;
  }
  loadFont(g);
  loadPortraits(g);
  showTitleScreen(g);
  loadTileSheets(g);
  loadMap(g);
  buildKeyboardHandler(g);
  installKeyboardHandler(g);
  applyPalette(g);
  return StartResult::Running;
}

void resumeStartUp(Game& g) {
  initFrameLibrary();
  g.run.platform->setDisplayMode();
  reinstallKeyboardHandler(g);
}

void scriptPass(Game& g) {
  if (g.textBoxOpen != 0 || g.editorMode != 0) return;
  // Flips between 1 and -1: from 0 the first pass sets 1 and runs the script, the next sets -1 and
  // does not. Passes that returned above leave the toggle as it was.
  g.scriptPassToggle = wrap16(-int32_t{g.scriptPassToggle});
  if (g.scriptPassToggle == 0) g.scriptPassToggle = 1;
  if (g.scriptPassToggle == 1) runScript(g);
}

void mainLoopPass(Game& g) {
  updateDayNight(g);
  dispatchKeys(g);
  scriptPass(g);
  updateBehaviours(g);
  moveActors(g);
  drawWorldOnClearedFrame(g);
  if (g.editorMode == 0) drawOverlay(g);
  if (g.textBoxOpen == 1) drawTextBox(g);
  drawPositionLine(g);
  if (g.editorMode == 1) showEditorTitle(g);
  copyFrame(g.frameBuffer, g.run.platform->videoMemory());
  // A pass is complete once it reaches its retrace wait, where a run limit
  // may end the run.
  ++g.run.passesCompleted;
  waitForVerticalRetrace(g);
}

void mainLoop(Game& g, const PassBoundary& boundary) {
  for (;;) {
    if (boundary) boundary(g);
    mainLoopPass(g);
  }
}

}  // namespace qm
