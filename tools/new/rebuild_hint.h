#pragma once
// How to run a new game's build.sh on this machine. build.sh finds the seven
// tools on PATH or in QUILLMARSH_BIN when it runs; the hint names the folder
// beside this program when they lie there but not on PATH.
#include <filesystem>
#include <string>

namespace qm::newgame {

// `path` as one word for sh, quoted when it needs to be, with "./" before a
// name that would pass for an option.
std::string shellPath(const std::filesystem::path& path);

// The command line that rebuilds `dir`, for the terminal.
std::string rebuildHint(const std::filesystem::path& dir);

}  // namespace qm::newgame
