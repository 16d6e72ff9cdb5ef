#pragma once
// One run of the game on the platform its state holds, from start-up to
// whatever ends it, as every program and the game tests play it.
#include <functional>

#include "app/main_loop.h"
#include "core/fatal_error.h"
#include "core/run_context.h"
#include "harness/state_dump.h"

namespace qm {

// Plays start-up and the loop, catches every way out and removes the
// keyboard hook; says how the run ended and sets the exit code it asks for.
// With `watchingAs`, the loop loads changed game files again between passes
// (--watch), its messages led by that program name.
// `resumed`: the state and platform hold a saved run, which goes on instead
// of start-up. `boundary` is called between every two passes.
struct RunStart {
  bool resumed = false;
  PassBoundary boundary;
};
RunEnd playToEnd(Game& g, const DeveloperSettings& settings, int& exitCode, const char* watchingAs = nullptr,
                 const RunStart& start = {});

// The exit code a way out of the game asks for.
int endExitCode(const ProgramEnd& end);

}  // namespace qm
