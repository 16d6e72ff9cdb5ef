#include "play/action_keys.h"

#include <iostream>

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "gfx/fades.h"
#include "platform/platform.h"
#include "play/dispatch.h"
#include "screens/status_screen.h"
#include "world/behaviours.h"
#include "world/tile_map.h"

namespace qm {

namespace {

void closeTextBox(GameState& g) {
  g.textBoxOpen = 0;
  g.textAtEnd = 0;
  for (auto& line : g.textLines) line = fixedText<32>("");
  // Gives the partner back the mode kept in savedMode; a talkPartner outside the actor slots means
  // there is nobody to restore.
  if (g.talkPartner >= 0 && g.talkPartner < kActorSlots) g.actors[static_cast<size_t>(g.talkPartner)].mode = g.savedMode;
}

void normalPlayKeys(Game& g) {
  if (newPress(g, kKeyCtrl)) {
    findTalkTarget(g);
  } else if (g.scanCode == kKeyAlt) {
    fadeOutToStatus(g);
    statusScreen(g);
  }
}

// Held, the key saves on every pass; the author is told once per press. A
// map that cannot be saved (a full disk, a write-protected file) stays as
// it was on disk, and the edits in the editor: the author is told, and edits on.
void saveFromEditor(Game& g) {
  const bool tell = newPress(g, kKeyF5);
  try {
    saveMap(g);
  } catch (const FatalError& e) {
    if (!tell) return;
    std::cerr << "save failed: " << e.what() << "\n";
    g.run.platform->showNotice("save failed");
    return;
  }
  g.run.platform->bell();
  if (tell) std::cerr << "saved maps\\rpgmap.dat\n";
}

void editorKeys(Game& g) {
  switch (g.scanCode) {
    case kKeyF5:
      saveFromEditor(g);
      break;
    case kKeyPadMinus:
      if (newPress(g, kKeyPadMinus)) g.selectedTile = g.selectedTile == 0 ? 255 : g.selectedTile - 1;
      break;
    case kKeyPadPlus:
      if (newPress(g, kKeyPadPlus)) g.selectedTile = g.selectedTile >= 255 ? 0 : g.selectedTile + 1;
      break;
    case kKeyCtrl:
      placeTile(g, 0);
      break;
    case kKeyAlt:
      placeTile(g, 1);
      break;
    case kKeyLeftShift:
      placeTile(g, 2);
      break;
    case kKeySpace:
      if (newPress(g, kKeySpace)) toggleWall(g);
      break;
    default:
      break;
  }
}

}  // namespace

void textBoxKeys(GameState& g) {
  if (g.scanCode == kKeyDown) {
    // drawTextBox sets textAtEnd, so scrolling down stops one draw after the end comes into view.
    if (g.textAtEnd == 0) g.textScroll = wrap16(int32_t{g.textScroll} + 1);
  } else if (g.scanCode == kKeyUp) {
    if (g.textScroll > 0) --g.textScroll;
  } else if (newPress(g, kKeyCtrl) && g.textAtEnd == 1) {
    closeTextBox(g);
  }
}

void playKeys(Game& g) {
  if (g.editorMode == 1)
    editorKeys(g);
  else
    normalPlayKeys(g);
}

}  // namespace qm
