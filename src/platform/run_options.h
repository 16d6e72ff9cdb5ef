#pragma once
// Options of the platform layer, accepted by every program. With none, a
// program behaves exactly as the game is specified.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace qm {

struct RunOptions {
  std::string gameDir = ".";
  bool headless = false;
  std::optional<uint64_t> seed;
  std::optional<uint64_t> frames;
  std::optional<double> untilMs;
  int scale = 4;
  bool fullscreen = false;
};

// Parses the command line. Prints help, the version or a usage error and
// returns the exit code (0 or 2) when the program must not run.
std::optional<int> parseRunOptions(int argc, char** argv, const char* programName, RunOptions& out);

// Makes the platform the options ask for; prints why and returns nullptr
// when it cannot be had (no display for a windowed run).
std::unique_ptr<Platform> makePlatform(const RunOptions& options, const char* programName);

}  // namespace qm
