#pragma once
// The state dump: how a run ended, its counters, every value of the game
// state under its name, the colour registers and the map, as JSON.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_state.h"

namespace qm {

struct RunEnd {
  std::string exit;   // "esc", "frames", "until", "error" or "converted"
  std::string error;  // the message, for "error" only
};

// Image tables (frameBuffer, mapTiles, characterFrames, portraits) are
// lowercase hex strings, two digits a byte; texts are Latin-1.
nlohmann::ordered_json stateJson(const GameState& g);
// Needs g.platform for the frame count, virtual time, seed and registers.
nlohmann::ordered_json stateDump(const GameState& g, const RunEnd& end);
// Writes the dump through the atomic writer; throws std::runtime_error.
void writeStateDump(const std::filesystem::path& path, const GameState& g, const RunEnd& end);

}  // namespace qm
