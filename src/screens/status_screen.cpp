/*
 * Runs the status screen as a loop that redraws the picture, reads the scan code and applies the
 * held keys, until Esc leads to the fade back into the map. The drawing steps follow statusColumn,
 * selectedCharacter and selectedEntry in the game state, which statusKeys changes for the next
 * pass. Both selections count from 1, so they are lowered by one before they index an array.
 */
#include "screens/status_screen.h"

#include <algorithm>
#include <span>
#include <string>

#include "core/lower_case.h"
#include "core/numbers.h"
#include "core/scan_codes.h"
#include "gfx/font.h"
#include "gfx/frame_library.h"
#include "gfx/palette.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "screens/map_fade_in.h"
#include "world/image_save.h"

namespace qm {

std::vector<std::string> statLines(const Actor& a) {
  struct Line {
    const char* label;
    int16_t value, maximum;
  };
  // The labels are padded to 11 characters each, so the values start at the same position in every
  // line.
  const Line lines[] = {
      {"Health    :", a.health, a.maxHealth},          {"Stamnia   :", a.stamina, a.maxStamina},
      {"Strenght  :", a.strength, a.maxStrength},      {"Dexterity :", a.dexterity, a.maxDexterity},
      {"Resistance:", a.resistance, a.maxResistance}, {"Knockdown :", a.knockdown, a.maxKnockdown},
  };
  std::vector<std::string> out;
  for (const Line& line : lines)
    out.push_back(std::string(line.label) + numberText(line.value) + " /" + numberText(line.maximum));
  return out;
}

namespace {

void drawPortraits(GameState& g) {
  for (int k = 1; k <= 3; ++k) {
    // Frames stack without a gap: tops 1, 67 and 133, each 66 rows high. Portraits start one pixel
    // inside.
    const int16_t top = static_cast<int16_t>(1 + 66 * (k - 1));
    drawRectOutline(g, 2, top, 99, static_cast<int16_t>(top + 65), g.selectedCharacter == k ? g.statusHighlightColour : 0);
  }
  for (int slot = 0; slot < 3 && slot < g.partySize; ++slot) {
    const std::span<const uint8_t> block(g.portraits.data() + static_cast<size_t>(slot) * kPortraitSlotBytes,
                                         kPortraitSlotBytes);
    putImage(g.frameBuffer, block, 3, static_cast<int16_t>(2 + 66 * slot), -1);
  }
}

void drawMenu(GameState& g) {
  // Clamped because n bounds the index into statusMenu below. The box grows both ways from the
  // middle: three entries give rows 84 to 115, with text at 86, 96 and 106.
  const int n = std::clamp<int>(g.statusMenuCount, 0, static_cast<int>(g.statusMenu.size()));
  if (g.statusColumn == 2)
    drawRectOutline(g, 100, static_cast<int16_t>(98 - 5 * n), 157, static_cast<int16_t>(101 + 5 * n),
                    g.statusHighlightColour);
  drawRectOutline(g, 101, static_cast<int16_t>(99 - 5 * n), 156, static_cast<int16_t>(100 + 5 * n), 0);
  for (int i = 0; i < n; ++i) {
    if (i + 1 == g.selectedEntry)
      setTextColours(g, g.statusFocusColour, 0, 0);
    else
      setTextColours(g, 0, 0, 0);
    drawText(g, g.statusMenu[static_cast<size_t>(i)], 101, static_cast<int16_t>(10 * i + 101 - 5 * n));
  }
}

void drawStatLines(GameState& g, const Actor& a) {
  int16_t y = 2;
  for (const std::string& line : statLines(a)) {
    drawText(g, line, 159, y);
    y = static_cast<int16_t>(y + 9);
  }
}

void drawStatusPass(Game& g) {
  readImageSaveFile(g, "tiles\\stats.bsp", g.frameBuffer);
  // Both colours come from pixels of the picture just loaded, so they must be read before anything
  // is drawn over it.
  g.statusHighlightColour = readPixel(g.frameBuffer, 31, 31);
  g.statusFocusColour = readPixel(g.frameBuffer, 32, 31);
  if (g.statusColumn == 1) drawRectOutline(g, 1, 0, 100, 199, g.statusFocusColour);
  drawPortraits(g);
  drawMenu(g);
  drawRectOutline(g, 158, 1, 318, 198, 0);
  setTextColours(g, g.statusHighlightColour, 0, 0);
  // The range check comes first because it guards the index. The entry is matched by its text
  // against the first one, ignoring case.
  const bool statusChosen = g.selectedEntry >= 1 && g.selectedEntry <= static_cast<int>(g.statusMenu.size()) &&
                            lowerCased(g.statusMenu[static_cast<size_t>(g.selectedEntry - 1)]) ==
                                lowerCased(g.statusMenu[0]);
  if (statusChosen && g.selectedCharacter >= 1 && g.selectedCharacter <= kActorSlots)
    drawStatLines(g, g.actors[static_cast<size_t>(g.selectedCharacter - 1)]);
  copyFrame(g.frameBuffer, g.run.platform->videoMemory());
}

// Up and down need every key released since the last action; left and
// right act whenever they are held.
void statusKeys(GameState& g) {
  // A latch against repeats: it opens only on a pass that finds no key down, and each action
  // closes it again.
  if (g.keysReleased == 0) {
    g.keysReleased = 1;
    if (std::any_of(g.keyDown.begin(), g.keyDown.end(), [](int16_t k) { return k == 1; })) g.keysReleased = 0;
  }
  const int n = g.statusMenuCount;
  if (g.statusColumn == 1) {
    if (g.keyDown[kKeyDown] == 1 && g.keysReleased == 1) {
      // Wraps round: with a party of 3, down from 3 reaches 4 and becomes 1.
      if (++g.selectedCharacter == g.partySize + 1) g.selectedCharacter = 1;
      g.keysReleased = 0;
    }
    if (g.keyDown[kKeyUp] == 1 && g.keysReleased == 1) {
      if (--g.selectedCharacter == 0) g.selectedCharacter = g.partySize;
      g.keysReleased = 0;
    }
    if (g.keyDown[kKeyRight] == 1) {
      g.statusColumn = 2;
      g.keysReleased = 0;
    }
  }
  // Not an else: a Right press above enters this block in the same pass, with the latch already
  // closed against up and down.
  if (g.statusColumn == 2) {
    if (g.keyDown[kKeyDown] == 1 && g.keysReleased == 1) {
      if (++g.selectedEntry > n) g.selectedEntry = 1;
      g.keysReleased = 0;
    }
    if (g.keyDown[kKeyUp] == 1 && g.keysReleased == 1) {
      if (--g.selectedEntry < 1) g.selectedEntry = static_cast<int16_t>(n);
      g.keysReleased = 0;
    }
    if (g.keyDown[kKeyRight] == 1) g.keysReleased = 0;
    if (g.keyDown[kKeyLeft] == 1) {
      g.statusColumn = 1;
      g.keysReleased = 0;
    }
  }
}

}  // namespace

void statusScreen(Game& g) {
  g.statusColumn = 1;
  g.selectedCharacter = 1;
  g.selectedEntry = 1;
  // Starts closed, so a key still held from play moves no selection.
  g.keysReleased = 0;
  for (;;) {
    drawStatusPass(g);
    readScanCode(g);
    if (g.scanCode == kKeyEsc) break;
    statusKeys(g);
  }
  // Esc must not linger as the scan code, since dispatchKeys ends the program on it.
  waitForScanCodeChange(g);
  fadeInMap(g);
  applyPalette(g);
}

}  // namespace qm
