#include "core/game_state.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "core/program_version.h"
#include "core/state_fields.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// The characters' places, sheets, modes, avoidance, portraits and the
// player's statistics are the tables of docs/start-values.md, checked there;
// here what those tables leave out.
TEST(GameState, StartValuesBeyondTheDocumentedTables) {
  test::HeadlessGame game;
  const GameState& g = game.g();
  const std::set<std::string_view> documented = {"tileX", "tileY", "sheet", "mode", "avoidance", "spriteFile"};
  const std::map<std::string_view, int16_t> inEverySlot = {
      {"pixelX", 0},         {"pixelY", 0},     {"moveX", 0},    {"moveY", 0}, {"walkCounter", 0},
      {"clipFrameCount", 0}, {"clipFrame", -1}, {"direction", 0}, {"speed", 1}};
  for (size_t i = 0; i < g.actors.size(); ++i) {
    SCOPED_TRACE("actor " + std::to_string(i));
    forEachActorField(g.actors[i], [&](std::string_view name, const auto& v) {
      using T = std::decay_t<decltype(v)>;
      const auto common = inEverySlot.find(name);
      if constexpr (std::is_same_v<T, int16_t>) {
        if (common != inEverySlot.end()) {
          EXPECT_EQ(v, common->second) << name;
          return;
        }
      }
      // Beyond that: the five documented characters, the player's statistics, and zeros.
      if ((i < 5 && documented.contains(name)) || i == 0) return;
      if constexpr (std::is_same_v<T, int16_t>)
        EXPECT_EQ(v, 0) << name;
      else
        EXPECT_EQ(std::string(v.begin(), v.end()), std::string(v.size(), '\0')) << name;
    });
  }
  EXPECT_EQ(g.partySize, 2);
  EXPECT_EQ(g.statusMenuCount, 4);
  EXPECT_EQ(g.keyboardEnabled, 1);
  EXPECT_EQ(g.gameJustStarted, 1);
  EXPECT_EQ(g.ghostMode, 0);
  EXPECT_EQ(g.currentActor, 0);
  EXPECT_EQ(g.keyboardHandlerInstalled, 0);
  EXPECT_EQ(g.speedFactor, 1);
  EXPECT_EQ(g.scriptName, "mainscr.txt");
  EXPECT_EQ(g.mainScriptName, "mainscr.txt");
  EXPECT_EQ(g.versionText, programVersion());
  const char* menu[] = {"Status\xF5", "Equip\xF5\xF5", "Pocket\xF5", "Action\xF5"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(g.statusMenu[i], menu[i]);
  EXPECT_EQ(view(g.savedMode), std::string(6, '\0'));
  for (const auto& step : g.clipTable)
    for (const ClipEntry& entry : step) {
      ASSERT_EQ(entry.frame, 0);  // not 255 before any clearframebuffer
      ASSERT_EQ(entry.time, 0.0);
    }
  for (uint8_t v : g.lokal) ASSERT_EQ(v, 0);
}

// The developer settings a program is built with are the state's own fields.
TEST(GameState, TheDeveloperSettingsArePartOfTheState) {
  const DeveloperSettings settings{.editorMode = 1,
                                   .convertTilesAtStart = 1,
                                   .dottedPlayer = 1,
                                   .overlayColour = 7,
                                   .cameraLocked = 1,
                                   .speedFactor = 3};
  test::HeadlessGame game(settings);
  const auto fields = [](const DeveloperSettings& s) {
    return std::tuple(s.editorMode, s.convertTilesAtStart, s.dottedPlayer, s.overlayColour, s.cameraLocked, s.speedFactor);
  };
  EXPECT_EQ(fields(game.g()), fields(settings));
  EXPECT_EQ(DeveloperSettings{}.speedFactor, 1);  // as the shipped program has it
}

}  // namespace
}  // namespace qm
