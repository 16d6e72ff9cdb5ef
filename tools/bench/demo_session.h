#pragma once
// A game folder started up on the headless platform and brought into play:
// the opening text box read to its end and closed with Ctrl, so that later
// passes run the main script as a player's would.
#include <filesystem>
#include <memory>

#include "app/game_state.h"
#include "platform/platform.h"

namespace qm::bench {

struct DemoSession {
  explicit DemoSession(const std::filesystem::path& gameDir);
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<GameState> state;  // large tables: off the stack
  GameState& g() { return *state; }
};

// Start-up alone, from a fresh state to the moment the first pass would begin.
void startUpOnce(const std::filesystem::path& gameDir);

}  // namespace qm::bench
