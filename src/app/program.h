#pragma once
// One run of a program: options, platform, start-up, loop, and every way out.
#include "core/game_state.h"

namespace qm {

int runProgram(int argc, char** argv, const DeveloperSettings& settings, const char* programName);

}  // namespace qm
