/*
 * Copies the argument texts, program name included, byte for byte unchanged.
 */
#include "files/unicode_paths.h"

namespace qm {

std::vector<std::string> utf8ArgumentTexts(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace qm
