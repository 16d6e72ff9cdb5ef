#pragma once
// The saved states' options of every program: --load-state, --save-state,
// --save-state-at PASS FILE and --continue (the page starts its runs with
// them too).
#include <optional>
#include <string>
#include <vector>

#include "harness/run_options.h"

namespace CLI {
class App;
}  // namespace CLI

namespace qm {

// What the options leave to be checked once the command line is parsed;
// lives, unmoved, until then.
struct SaveStateOptions {
  std::vector<std::string> saveAtWords;  // --save-state-at's, in pairs
};

void addSaveStateOptions(CLI::App& app, RunOptions& out, SaveStateOptions& taken);
// The pairs of --save-state-at into `out`, and the files to write checked as
// the other outputs are; prints what is wrong and returns 2.
std::optional<int> takeSaveStateOptions(const SaveStateOptions& taken, RunOptions& out, const char* programName);

}  // namespace qm
