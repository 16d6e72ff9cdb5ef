#pragma once
// A game state with its start values on a headless platform in a game folder:
// the engine's own file readers and writers, without a window.
#include <filesystem>
#include <memory>

#include "core/game_state.h"
#include "platform/platform.h"

namespace qm::tools {

struct ToolGame {
  explicit ToolGame(const std::filesystem::path& gameDir);
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<GameState> state;  // large tables: off the stack
  GameState& g() { return *state; }
};

}  // namespace qm::tools
