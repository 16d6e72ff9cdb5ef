/*
 * Gives a game state its starting values: every actor is cleared, the first ones are filled from a
 * table, and the player's figures, counts, menu and script names follow. Fields not assigned here
 * keep what g held.
 */
#include "core/game_state.h"

#include "core/program_version.h"

namespace qm {

namespace {

struct ActorStart {
  int16_t tileX, tileY, sheet;
  const char* mode;  // nullptr: zero bytes
  int16_t avoidance;
  const char* spriteFile;
};

constexpr ActorStart kActorStarts[] = {
    {2, 6, 0, nullptr, 0, "charhd01.bsp"},
    {16, 6, 1, "follow", 0, "charhd02.bsp"},
    {26, 18, 2, "circle", 0, nullptr},
    {27, 18, 4, "random", 1, nullptr},
    {42, 22, 4, "random", 1, nullptr},
};

}  // namespace

void setStartValues(GameState& g, const DeveloperSettings& settings) {
  for (Actor& a : g.actors) {
    a = Actor{};
    a.clipFrame = -1;
    a.speed = 1;
  }
  for (size_t i = 0; i < std::size(kActorStarts); ++i) {
    const ActorStart& s = kActorStarts[i];
    Actor& a = g.actors[i];
    a.tileX = s.tileX;
    a.tileY = s.tileY;
    a.sheet = s.sheet;
    // A null mode or sprite file leaves what the cleared Actor has.
    if (s.mode) a.mode = fixedText<6>(s.mode);
    a.avoidance = s.avoidance;
    if (s.spriteFile) a.spriteFile = fixedText<12>(s.spriteFile);
  }
  Actor& player = g.actors[0];
  player.health = player.maxHealth = 32;
  player.stamina = player.maxStamina = 48;
  player.strength = player.maxStrength = 52;
  player.dexterity = player.maxDexterity = 64;
  player.resistance = player.maxResistance = 48;
  player.knockdown = player.maxKnockdown = 24;

  // Matches the five rows of kActorStarts; the two must change together.
  g.actorCount = 5;
  g.partySize = 2;
  g.statusMenuCount = 4;
  const char* menu[] = {"Status", "Equip", "Pocket", "Action"};
  for (size_t i = 0; i < 4; ++i) {
    g.statusMenu[i] = menu[i];
    // Fills each entry up to 7 characters: "Equip" gets two of these bytes, "Status" one.
    g.statusMenu[i].resize(7, '\xF5');
  }
  g.keyboardEnabled = 1;
  g.gameJustStarted = 1;
  g.scriptName = g.mainScriptName = "mainscr.txt";
  g.versionText = programVersion();
  // Assigns only the DeveloperSettings part of g; the rest stays as set above.
  static_cast<DeveloperSettings&>(g) = settings;
}

}  // namespace qm
