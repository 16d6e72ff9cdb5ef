#include "harness/state_dump.h"

#include <span>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/atomic_writer.h"
#include "platform/platform.h"

namespace qm {

using Json = nlohmann::ordered_json;

namespace {

// Bytes as Latin-1 text, so that every byte, zero included, survives.
std::string latin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

template <size_t N>
std::string text(const FixedText<N>& t) {
  return latin1(view(t));
}

std::string hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

template <typename T, size_t N>
Json numbers(const std::array<T, N>& values) {
  Json out = Json::array();
  for (const T& v : values) out.push_back(v);
  return out;
}

Json actorJson(const Actor& a) {
  return Json{{"tileX", a.tileX},
              {"tileY", a.tileY},
              {"pixelX", a.pixelX},
              {"pixelY", a.pixelY},
              {"moveX", a.moveX},
              {"moveY", a.moveY},
              {"walkCounter", a.walkCounter},
              {"clipFrameCount", a.clipFrameCount},
              {"clipFrame", a.clipFrame},
              {"direction", a.direction},
              {"sheet", a.sheet},
              {"mode", text(a.mode)},
              {"avoidance", a.avoidance},
              {"speed", a.speed},
              {"health", a.health},
              {"stamina", a.stamina},
              {"strength", a.strength},
              {"dexterity", a.dexterity},
              {"resistance", a.resistance},
              {"knockdown", a.knockdown},
              {"maxHealth", a.maxHealth},
              {"maxStamina", a.maxStamina},
              {"maxStrength", a.maxStrength},
              {"maxDexterity", a.maxDexterity},
              {"maxResistance", a.maxResistance},
              {"maxKnockdown", a.maxKnockdown},
              {"spriteFile", text(a.spriteFile)}};
}

Json tileMapJson(const TileMap& map) {
  Json layers = Json::array();
  for (int layer = 0; layer < TileMap::kLayers; ++layer) {
    Json columns = Json::array();
    for (int x = -1; x <= 100; ++x) {
      Json column = Json::array();
      for (int y = -1; y <= 100; ++y) column.push_back(map.at(x, y, layer));
      columns.push_back(std::move(column));
    }
    layers.push_back(std::move(columns));
  }
  return layers;
}

Json stateJson(const GameState& g) {
  Json s;
  Json actors = Json::array();
  for (const Actor& a : g.actors) actors.push_back(actorJson(a));
  s["actors"] = std::move(actors);
  s["actorCount"] = g.actorCount;
  s["frameBuffer"] = hex(g.frameBuffer);
  s["mapTiles"] = hex(g.mapTiles);
  s["characterFrames"] = hex(g.characterFrames);
  s["portraits"] = hex(g.portraits);
  Json particles = Json::array();
  for (const ParticlePoint& p : g.overlayParticles) particles.push_back({p.x, p.y});
  s["overlayParticles"] = std::move(particles);
  Json glyphChars = Json::array();
  for (const std::string& c : g.glyphChars) glyphChars.push_back(latin1(c));
  s["glyphChars"] = std::move(glyphChars);
  Json glyphTable = Json::array();
  for (size_t glyph = 0; glyph < 75; ++glyph) {
    Json columns = Json::array();
    for (size_t column = 0; column < 8; ++column) {
      Json rows = Json::array();
      for (size_t row = 0; row < 8; ++row) rows.push_back(g.glyphTable[glyph * 64 + column * 8 + row]);
      columns.push_back(std::move(rows));
    }
    glyphTable.push_back(std::move(columns));
  }
  s["glyphTable"] = std::move(glyphTable);
  s["basePalette"] = numbers(g.basePalette);
  s["workPalette"] = numbers(g.workPalette);
  s["textGradient"] = numbers(g.textGradient);
  Json lines = Json::array();
  for (const FixedText<32>& line : g.textLines) lines.push_back(text(line));
  s["textLines"] = std::move(lines);
  Json clipTable = Json::array();
  for (const auto& step : g.clipTable) {
    Json row = Json::array();
    for (const ClipEntry& e : step) row.push_back(Json{{"time", e.time}, {"frame", e.frame}});
    clipTable.push_back(std::move(row));
  }
  s["clipTable"] = std::move(clipTable);
  Json walkFrames = Json::array();
  for (const auto& image : g.walkFrames) walkFrames.push_back(numbers(image));
  s["walkFrames"] = std::move(walkFrames);
  s["lokal"] = numbers(g.lokal);
  s["keyDown"] = numbers(g.keyDown);
  s["dayMinutes"] = numbers(g.dayMinutes);
  Json menu = Json::array();
  for (const std::string& entry : g.statusMenu) menu.push_back(latin1(entry));
  s["statusMenu"] = std::move(menu);

  s["partySize"] = g.partySize;
  s["statusMenuCount"] = g.statusMenuCount;
  s["ghostMode"] = g.ghostMode;
  s["keyboardEnabled"] = g.keyboardEnabled;
  s["textBoxOpen"] = g.textBoxOpen;
  s["textScroll"] = g.textScroll;
  s["textAtEnd"] = g.textAtEnd;
  s["talkTarget"] = g.talkTarget;
  s["talkPartner"] = g.talkPartner;
  s["savedMode"] = text(g.savedMode);
  s["currentActor"] = g.currentActor;
  s["clipRunning"] = g.clipRunning;
  s["clipTick"] = g.clipTick;
  s["clipLength"] = g.clipLength;
  s["gameJustStarted"] = g.gameJustStarted;
  s["scriptName"] = latin1(g.scriptName);
  s["mainScriptName"] = latin1(g.mainScriptName);
  s["blockDepth"] = g.blockDepth;
  s["scriptExecuting"] = g.scriptExecuting;
  s["inSwitchedScript"] = g.inSwitchedScript;
  s["scriptPassToggle"] = g.scriptPassToggle;
  Json scriptFiles = Json::array();
  for (const ScriptFileSlot& f : g.scriptFiles)
    scriptFiles.push_back(Json{{"open", f.open}, {"name", latin1(f.name)}, {"position", f.position}});
  s["scriptFiles"] = std::move(scriptFiles);
  s["versionText"] = latin1(g.versionText);
  s["scanCode"] = g.scanCode;
  s["previousScanCode"] = g.previousScanCode;
  s["selectedTile"] = g.selectedTile;
  s["keyColour"] = g.keyColour;
  s["textInk"] = g.textInk;
  s["textBackground"] = g.textBackground;
  s["textSpacing"] = g.textSpacing;
  s["cameraX"] = g.cameraX;
  s["cameraY"] = g.cameraY;
  s["scrollX"] = g.scrollX;
  s["scrollY"] = g.scrollY;
  s["tickCounter"] = g.tickCounter;
  s["clockMinute"] = g.clockMinute;
  s["clockHour"] = g.clockHour;
  s["dayNightState"] = g.dayNightState == 0 ? std::string() : latin1(std::string(1, g.dayNightState));
  s["minutesPerHour"] = g.minutesPerHour;
  s["hoursPerDay"] = g.hoursPerDay;
  s["editorMode"] = g.editorMode;
  s["convertTilesAtStart"] = g.convertTilesAtStart;
  s["dottedPlayer"] = g.dottedPlayer;
  s["overlayColour"] = g.overlayColour;
  s["cameraLocked"] = g.cameraLocked;
  s["speedFactor"] = g.speedFactor;
  s["keyboardHandlerInstalled"] = g.keyboardHandlerInstalled;
  s["savedKeyboardVector"] = Json{{"segment", g.savedKeyboardVector.segment}, {"offset", g.savedKeyboardVector.offset}};
  s["statusColumn"] = g.statusColumn;
  s["selectedCharacter"] = g.selectedCharacter;
  s["selectedEntry"] = g.selectedEntry;
  s["keysReleased"] = g.keysReleased;
  s["statusHighlightColour"] = g.statusHighlightColour;
  s["statusFocusColour"] = g.statusFocusColour;
  return s;
}

Json stateDump(const GameState& g, const RunEnd& end) {
  const Platform& p = *g.platform;
  Json d;
  d["exit"] = end.exit;
  if (end.exit == "error") d["error"] = latin1(end.error);
  d["frames"] = p.clock().frames();
  d["passes"] = g.passesCompleted;
  d["virtualMs"] = p.clock().ms();
  d["seed"] = p.seed();
  d["state"] = stateJson(g);
  Json palette = Json::array();
  for (const Rgb6& c : p.colourRegisters()) palette.push_back({c.r, c.g, c.b});
  d["hardwarePalette"] = std::move(palette);
  d["tileMap"] = tileMapJson(g.tileMap);
  return d;
}

}  // namespace

std::string stateDumpText(const GameState& g, const RunEnd& end) { return stateDump(g, end).dump(); }

void writeStateDump(const std::filesystem::path& path, const GameState& g, const RunEnd& end) {
  const std::string text = stateDumpText(g, end) + "\n";
  try {
    writeFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, SpecialTargets::WriteInto);
  } catch (const WriteError& e) {
    throw std::runtime_error(path.string() + ": cannot write the state dump (" + e.what() + ")");
  }
}

}  // namespace qm
