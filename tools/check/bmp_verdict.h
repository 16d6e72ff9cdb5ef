#pragma once
// What the engine's BMP loader will do with a picture of the game folder,
// told from its headers and its size alone, in the loader's own order of
// checks: draw it as made, end the game, leave it undrawn, draw no rows,
// or draw its pixels from the wrong place.
#include <cstdint>
#include <string>

#include "core/fatal_error.h"
#include "files/game_files.h"

namespace qm::tools {

enum class BmpOutcome { AsDrawn, GameEnds, Undrawn, NoRows, Shifted };

struct BmpVerdict {
  BmpOutcome outcome = BmpOutcome::AsDrawn;
  ErrorKind ending = ErrorKind::IllegalFunctionCall;  // GameEnds: the error the game ends with
  std::string what;     // what the file is, for an author: "4 bits a pixel; ..."
  int64_t shift = 0;    // Shifted: how many places later (negative: earlier) each pixel lands
  int64_t rowBytes = 0; // Shifted: bytes a stored row takes
  int bitDepth = 0;
  bool readable = false;  // a whole BMP file that a converting tool can read as it is
};

// `name` is a game name ("tiles\title.bmp") of an existing file.
BmpVerdict judgeBmp(const GameFiles& files, const std::string& name);

}  // namespace qm::tools
