#pragma once
// The state dump: how a run ended, its counters, every value of the game
// state under its name, the colour registers and the map, as JSON.
#include <filesystem>
#include <string>

#include "core/run_context.h"

namespace qm {

struct RunEnd {
  std::string exit;   // "esc", "frames", "until", "closed", "window-lost", "signal N", "error" or "converted"
  std::string error;  // the message, for "error" only
};

// The dump as compact JSON. Image tables (frameBuffer, mapTiles,
// characterFrames, portraits) are lowercase hex strings, two digits a byte;
// texts are Latin-1. Needs g.run.platform for the frame count, virtual time, seed and registers.
std::string stateDumpText(const Game& g, const RunEnd& end);
// Writes the text and a line end through the atomic writer; throws std::runtime_error.
void writeStateDump(const std::filesystem::path& path, const Game& g, const RunEnd& end);

}  // namespace qm
