#pragma once
// A game folder started up on the headless platform and brought into play:
// the opening text box read to its end and closed with Ctrl, so that later
// passes run the main script as a player's would.
#include <filesystem>

#include "tool_game.h"

namespace qm::bench {

struct DemoSession {
  explicit DemoSession(const std::filesystem::path& gameDir);
  tools::ToolGame game;
  Game& g() { return game.g(); }
};

// Start-up alone, from a fresh state to the moment the first pass would begin.
void startUpOnce(const std::filesystem::path& gameDir);

}  // namespace qm::bench
