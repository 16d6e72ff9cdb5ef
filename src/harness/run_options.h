#pragma once
// Options of a run, accepted by every program. With none, a
// program behaves exactly as the game is specified.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness/keys_file.h"

namespace qm {

// How long a headless run may go on with no key left to deliver and
// nothing else that could end it (virtual ms).
constexpr double kStallMs = 60000;
// The size the trace stops at unless --trace-limit says otherwise (bytes).
constexpr uint64_t kTraceLimit = uint64_t{64} << 20;
// The smallest --trace-limit: room for the line saying the trace stopped.
constexpr uint64_t kLeastTraceLimit = 1024;

// --save-state-at PASS FILE: written at the end of the main loop's pass PASS.
struct SaveAtPass {
  uint64_t pass = 0;
  std::string file;
};

struct RunOptions {
  std::string gameDir = ".";
  bool headless = false;
  std::optional<uint64_t> seed;
  std::optional<uint64_t> frames;
  std::optional<double> untilMs;
  std::string keysFile;
  std::string recordFile;
  std::string dumpStateFile;
  std::string screenshotFile;
  int scale = 4;
  bool fullscreen = false;
  std::string screenshotDir;  // F12's folder; empty: the user's pictures folder
  bool errorBox = true;
  bool mute = false;
  bool stats = false;
  std::string traceFile;      // "-": standard error
  uint64_t traceLimit = kTraceLimit;
  bool statePanel = false;  // the window starts with its panel shown
  bool watch = false;         // files start-up loads are loaded again when they change
  std::string loadStateFile;            // the run starts from this saved state
  std::string saveStateFile;            // the state at the run's last pass boundary, written when it ends
  std::vector<SaveAtPass> saveStateAt;  // in the order given
  bool continueRun = false;             // start from the game's automatic slot
  KeysScript keys;  // read from keysFile by parseRunOptions
};

// What sets one program apart when its command line is read.
struct ProgramTraits {
  bool endsByItself = false;        // the converter: a headless run needs no limit
  bool playsInstalledDemo = false;  // the game: without a game folder, the installed demo
};

// Parses the command line and reads the keys file. Prints help, the version
// or what is wrong and returns the exit code (0 or 2) when the program must
// not run. A headless run that cannot end is refused unless the program
// ends by itself. Without GAME_DIR or --game-dir, `gameDir` becomes the
// default game folder (game_folder.h).
std::optional<int> parseRunOptions(int argc, char** argv, const char* programName, RunOptions& out,
                                   ProgramTraits traits = {});

// --seed, else the keys file's seed line, else the time of day.
uint64_t runSeed(const RunOptions& options);

class Platform;

// Sets the run limits, the stall guard of a headless run and the keys to deliver.
void applyRunOptions(Platform& platform, RunOptions& options);

}  // namespace qm
