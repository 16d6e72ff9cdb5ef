#pragma once
// Every field of the game state under its documented name, in one order:
// the state dump writes them so, and the script tests find them by name.
#include "core/game_state.h"

namespace qm {

// How the dump writes a field, where its type alone does not tell.
enum class FieldForm {
  Plain,
  Hex,        // an image table: two hex digits a byte
  GlyphGrid,  // glyphTable: [glyph][column][row]
};

// Calls visit(name, field) or visit(name, field, form) for each field of an
// actor, in the order of its record.
template <typename A, typename Visit>
void forEachActorField(A& a, Visit&& visit) {
  visit("tileX", a.tileX);
  visit("tileY", a.tileY);
  visit("pixelX", a.pixelX);
  visit("pixelY", a.pixelY);
  visit("moveX", a.moveX);
  visit("moveY", a.moveY);
  visit("walkCounter", a.walkCounter);
  visit("clipFrameCount", a.clipFrameCount);
  visit("clipFrame", a.clipFrame);
  visit("direction", a.direction);
  visit("sheet", a.sheet);
  visit("mode", a.mode);
  visit("avoidance", a.avoidance);
  visit("speed", a.speed);
  visit("health", a.health);
  visit("stamina", a.stamina);
  visit("strength", a.strength);
  visit("dexterity", a.dexterity);
  visit("resistance", a.resistance);
  visit("knockdown", a.knockdown);
  visit("maxHealth", a.maxHealth);
  visit("maxStamina", a.maxStamina);
  visit("maxStrength", a.maxStrength);
  visit("maxDexterity", a.maxDexterity);
  visit("maxResistance", a.maxResistance);
  visit("maxKnockdown", a.maxKnockdown);
  visit("spriteFile", a.spriteFile);
}

// The same for the game state, in the order the dump writes it.
template <typename State, typename Visit>
void forEachStateField(State& g, Visit&& visit) {
  visit("actors", g.actors);
  visit("actorCount", g.actorCount);
  visit("frameBuffer", g.frameBuffer, FieldForm::Hex);
  visit("mapTiles", g.mapTiles, FieldForm::Hex);
  visit("characterFrames", g.characterFrames, FieldForm::Hex);
  visit("portraits", g.portraits, FieldForm::Hex);
  visit("overlayParticles", g.overlayParticles);
  visit("glyphChars", g.glyphChars);
  visit("glyphTable", g.glyphTable, FieldForm::GlyphGrid);
  visit("basePalette", g.basePalette);
  visit("workPalette", g.workPalette);
  visit("textGradient", g.textGradient);
  visit("textLines", g.textLines);
  visit("clipTable", g.clipTable);
  visit("walkFrames", g.walkFrames);
  visit("lokal", g.lokal);
  visit("keyDown", g.keyDown);
  visit("dayMinutes", g.dayMinutes);
  visit("statusMenu", g.statusMenu);
  visit("partySize", g.partySize);
  visit("statusMenuCount", g.statusMenuCount);
  visit("ghostMode", g.ghostMode);
  visit("keyboardEnabled", g.keyboardEnabled);
  visit("textBoxOpen", g.textBoxOpen);
  visit("textScroll", g.textScroll);
  visit("textAtEnd", g.textAtEnd);
  visit("talkTarget", g.talkTarget);
  visit("talkPartner", g.talkPartner);
  visit("savedMode", g.savedMode);
  visit("currentActor", g.currentActor);
  visit("clipRunning", g.clipRunning);
  visit("clipTick", g.clipTick);
  visit("clipLength", g.clipLength);
  visit("gameJustStarted", g.gameJustStarted);
  visit("scriptName", g.scriptName);
  visit("mainScriptName", g.mainScriptName);
  visit("blockDepth", g.blockDepth);
  visit("scriptExecuting", g.scriptExecuting);
  visit("inSwitchedScript", g.inSwitchedScript);
  visit("scriptPassToggle", g.scriptPassToggle);
  visit("scriptFiles", g.scriptFiles);
  visit("versionText", g.versionText);
  visit("scanCode", g.scanCode);
  visit("previousScanCode", g.previousScanCode);
  visit("selectedTile", g.selectedTile);
  visit("keyColour", g.keyColour);
  visit("textInk", g.textInk);
  visit("textBackground", g.textBackground);
  visit("textSpacing", g.textSpacing);
  visit("cameraX", g.cameraX);
  visit("cameraY", g.cameraY);
  visit("scrollX", g.scrollX);
  visit("scrollY", g.scrollY);
  visit("tickCounter", g.tickCounter);
  visit("clockMinute", g.clockMinute);
  visit("clockHour", g.clockHour);
  visit("dayNightState", g.dayNightState);
  visit("minutesPerHour", g.minutesPerHour);
  visit("hoursPerDay", g.hoursPerDay);
  visit("editorMode", g.editorMode);
  visit("convertTilesAtStart", g.convertTilesAtStart);
  visit("dottedPlayer", g.dottedPlayer);
  visit("overlayColour", g.overlayColour);
  visit("cameraLocked", g.cameraLocked);
  visit("speedFactor", g.speedFactor);
  visit("keyboardHandlerInstalled", g.keyboardHandlerInstalled);
  visit("savedKeyboardVector", g.savedKeyboardVector);
  visit("statusColumn", g.statusColumn);
  visit("selectedCharacter", g.selectedCharacter);
  visit("selectedEntry", g.selectedEntry);
  visit("keysReleased", g.keysReleased);
  visit("statusHighlightColour", g.statusHighlightColour);
  visit("statusFocusColour", g.statusFocusColour);
  // Last: the dump writes the map beside the state rather than inside it.
  visit("tileMap", g.tileMap);
}

}  // namespace qm
