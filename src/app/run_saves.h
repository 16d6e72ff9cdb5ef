#pragma once
// The saved states of one run: the one it starts from (--load-state, or
// --continue's automatic slot), those written at given passes
// (--save-state-at), and the state of its last pass boundary, written when
// it ends (--save-state, and the automatic slot of a windowed game). In a
// window, the keys' saves and loads (the platform's SaveRequest) are
// carried out between passes, into the game's save folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "harness/run_options.h"
#include "harness/save_state.h"

namespace qm {

class RunSaves {
 public:
  // `keepsContinueSlot`: the run leaves its last state as the game's automatic slot.
  RunSaves(const RunOptions& options, const DeveloperSettings& settings, bool keepsContinueSlot,
           const char* programName);

  // Reads and checks the state to start from, if any; prints what is wrong
  // and returns the exit code when the run must not start.
  std::optional<int> prepare();
  bool resumes() const { return saved_.has_value(); }
  uint64_t savedSeed() const { return saved_->platform.seed; }
  // Puts the saved run into `g` and its platform (after the run's keys are queued).
  void resume(Game& g);
  // What the main loop calls between passes; empty when nothing is saved.
  PassBoundary boundary();
  // Writes the end's saved states; false when one asked for could not be written.
  bool finish();

 private:
  void atBoundary(Game& g);
  void answer(Game& g, const SaveRequest& request);
  // Loads `path` into the running game; the notice says what came of it.
  std::string loadInto(Game& g, const std::filesystem::path& path);
  bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

  const RunOptions& options_;
  DeveloperSettings settings_;
  const char* programName_;
  std::filesystem::path folder_;        // the game's saves; empty without a data folder
  std::filesystem::path continueSlot_;  // empty: none kept
  bool answersKeys_ = false;
  std::optional<SavedRun> saved_;
  std::vector<bool> writtenAt_;  // for each --save-state-at
  std::vector<uint8_t> last_;    // the state at the last pass boundary
  bool keepLast_ = false;
  bool failed_ = false;
};

}  // namespace qm
