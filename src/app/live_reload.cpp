#include "app/live_reload.h"

#include <iostream>
#include <memory>

#include "app/clock_file.h"
#include "app/main_loop.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/printable_text.h"
#include "gfx/bmp.h"
#include "gfx/day_night.h"
#include "gfx/font.h"
#include "gfx/font_list.h"
#include "gfx/palette.h"
#include "platform/platform.h"
#include "world/image_save.h"
#include "world/sheets.h"
#include "world/tile_map.h"

namespace qm {

namespace {

using WatchedFile = LiveReload::WatchedFile;
using Group = LiveReload::Group;

WatchedFile watched(std::string name, size_t limit) { return {std::move(name), limit, nullptr, {}}; }

// The map as start-up leaves it: every cell 0 (the border ring too) before
// the file is read, so cells after a terminator and the ring are as loading made them.
void loadMapAnew(Game& staged) {
  staged.tileMap = TileMap{};
  loadMap(staged);
}

// The font is read from the shown picture; what the screen showed comes back.
void loadFontKeepingTheScreen(Game& staged) {
  Screen& shown = staged.run.platform->videoMemory();
  const Screen before = shown;
  try {
    loadFont(staged);
  } catch (...) {
    shown = before;
    throw;
  }
  shown = before;
}

// At start-up a palette the registers refuse ends the program when it is
// shown; here it is refused before anything of it is used.
void readShowablePalette(Game& staged) {
  readPaletteFile(staged, kTilePaletteName, staged.basePalette);
  for (size_t i = 0; i < staged.basePalette.size(); ++i)
    if (!showableColour(staged.basePalette[i]))
      throw FatalError(ErrorKind::IllegalFunctionCall, kTilePaletteName,
                       "entry " + std::to_string(i) + " holds " + std::to_string(staged.basePalette[i]) +
                           ", a colour beyond 0..63 a component");
}

// A clock file with shorter hours or days than the clock stands in: the
// minute or the hour past its end turns over as the clock's own steps turn it.
void fitTimeOfDay(GameState& g) {
  if (g.minutesPerHour >= 1 && g.clockMinute >= g.minutesPerHour) {
    g.clockMinute = 0;
    g.clockHour = wrap16(g.clockHour + 1);
  }
  if (g.hoursPerDay >= 1 && g.clockHour >= g.hoursPerDay) g.clockHour = 0;
}

std::vector<Group> watchedGroups(const GameState& g) {
  std::vector<Group> groups;
  groups.push_back({{watched(kMapFileName, kMapFileLimit)}, loadMapAnew,
                    [](Game& live, Game& staged) { live.tileMap = staged.tileMap; }});
  groups.push_back({{watched(kTileSheetNames[0], kImageSaveFileLimit), watched(kTileSheetNames[1], kImageSaveFileLimit)},
                    cutTileSheets, [](Game& live, Game& staged) {
                      live.mapTiles = staged.mapTiles;
                      live.characterFrames = staged.characterFrames;
                      live.textGradient = staged.textGradient;
                      live.keyColour = staged.keyColour;
                    }});
  groups.push_back({{watched(kTilePaletteName, kPaletteFileLimit)},
                    readShowablePalette,
                    [](Game& live, Game& staged) {
                      live.basePalette = staged.basePalette;
                      showDayNightPalette(live);
                    }});
  Group portraits{{}, loadPortraits, [](Game& live, Game& staged) { live.portraits = staged.portraits; }};
  const int slots = static_cast<int>(g.portraits.size() / kPortraitSlotBytes);
  for (int i = 0; i < g.partySize && i < slots; ++i)
    portraits.files.push_back(watched(portraitFileName(g, i), kImageSaveFileLimit));
  if (!portraits.files.empty()) groups.push_back(std::move(portraits));
  groups.push_back({{watched(kFontListName, kFontListLimit), watched(kFontPictureName, kBmpFileLimit)},
                    loadFontKeepingTheScreen, [](Game& live, Game& staged) {
                      live.glyphChars = staged.glyphChars;
                      live.glyphTable = staged.glyphTable;
                    }});
  groups.push_back({{watched(kClockFileName, kClockFileLimit)}, readClockFile,
                    [](Game& live, Game& staged) {
                      live.minutesPerHour = staged.minutesPerHour;
                      live.hoursPerDay = staged.hoursPerDay;
                      live.dayMinutes = staged.dayMinutes;
                      fitTimeOfDay(live);
                    }});
  return groups;
}

}  // namespace

LiveReload::LiveReload(Game& g, std::string programName)
    : groups_(watchedGroups(g)), programName_(std::move(programName)) {
  for (Group& group : groups_)
    for (WatchedFile& f : group.files) {
      try {
        f.seen = g.run.platform->checkedFiles().read(f.name, f.limit);
      } catch (const std::exception& e) {
        f.failure = e.what();  // start-up read it a moment ago; it shows when it reads again
      }
    }
}

void LiveReload::betweenPasses(Game& g) {
  if (++passes_ % kCheckPasses == 0) checkNow(g);
}

void LiveReload::checkNow(Game& g) {
  for (Group& group : groups_) check(g, group);
}

void LiveReload::check(Game& g, Group& group) {
  std::vector<SharedBytes> now;
  std::string changed;
  for (WatchedFile& f : group.files) {
    SharedBytes bytes;
    try {
      bytes = g.run.platform->checkedFiles().read(f.name, f.limit);
    } catch (const std::exception& e) {
      // Told once; a file being written may fail for a moment and then read.
      if (f.failure != e.what()) tell(g, printableName(f.name) + " not reloaded, the old one stays: " + e.what());
      f.failure = e.what();
      return;
    }
    f.failure.clear();
    if (changed.empty() && bytes != f.seen && !(f.seen && *bytes == *f.seen)) changed = f.name;
    now.push_back(std::move(bytes));
  }
  if (changed.empty()) return;
  // Whether it loads or not, these bytes are dealt with: the next try waits for the next change.
  for (size_t k = 0; k < now.size(); ++k) group.files[k].seen = now[k];
  // Loaded into a copy first, so that a failure leaves nothing half replaced.
  auto staged = std::make_unique<Game>(g);
  try {
    group.load(*staged);
  } catch (const std::exception& e) {
    tell(g, printableName(changed) + " not reloaded, the old one stays: " + e.what());
    return;
  }
  group.apply(g, *staged);
  std::cerr << programName_ << ": reloaded " << printableName(changed) << "\n";
}

void LiveReload::tell(Game& g, const std::string& message) const {
  std::cerr << programName_ << ": " << message << "\n";
  g.run.platform->showNotice(message);
}

void mainLoopWatchingFiles(Game& g, const char* programName, const PassBoundary& boundary) {
  LiveReload reload(g, programName);
  for (;;) {
    if (boundary) boundary(g);
    mainLoopPass(g);
    reload.betweenPasses(g);
  }
}

}  // namespace qm
