#pragma once
// File names taken from script text: one that would leave the game folder
// (absolute, "..", an empty part) ends the run as a missing file would.
#include <string_view>

namespace qm {

// Throws FatalError(FileNotFound) naming the refusal unless `gameName` is a
// plain name inside the game folder.
void requireNameInsideGame(std::string_view gameName);

}  // namespace qm
