#pragma once
// One game test played in this process exactly as `quillmarsh --headless
// --game-dir GAME_DIR --keys KEYS [--load-state STATE] [OPTIONS]` plays it,
// its end kept in memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "expect_file.h"
#include "pass_trace.h"

namespace qm::gametest {

struct TestRun {
  std::string dumpText;  // the state dump, as --dump-state writes it
  Json dump;
  PassTrace path;
  std::vector<uint8_t> screenRgb;  // 320 x 200, three bytes a pixel, as --screenshot shows it
};

// Nothing, after the run options' own message on standard error, when
// quillmarsh would refuse the run (a malformed keys file, one that cannot
// end the run); a run without a seed (in the keys or the options) is refused
// too, since it would differ from one time to the next (a run from a saved
// state takes the saved run's seed). `state` empty: the run starts the game.
std::optional<TestRun> runTest(const std::filesystem::path& gameDir, const std::filesystem::path& keys,
                               const std::filesystem::path& state, const std::vector<std::string>& options);

}  // namespace qm::gametest
