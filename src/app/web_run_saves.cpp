// The page's saved states: none yet. The page keeps no files from one visit
// to the next, and the reader and writer of saved states would take more of
// the page's download than it has room for; the options are refused.
#include <iostream>

#include "app/run_saves.h"

namespace qm {

RunSaves::RunSaves(const RunOptions& options, const DeveloperSettings& settings, bool /*keepsContinueSlot*/,
                   const char* programName)
    : options_(options), settings_(settings), programName_(programName) {}

std::optional<int> RunSaves::prepare() {
  if (options_.loadStateFile.empty() && !options_.continueRun && options_.saveStateFile.empty() &&
      options_.saveStateAt.empty())
    return std::nullopt;
  std::cerr << programName_ << ": saved states are not kept in the page\n";
  return 2;
}

void RunSaves::resume(Game& /*g*/) {}

PassBoundary RunSaves::boundary() { return {}; }

bool RunSaves::finish() { return true; }

}  // namespace qm
