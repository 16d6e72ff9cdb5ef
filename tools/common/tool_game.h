#pragma once
// A game state with its start values on a headless platform in a game folder:
// the engine's own file readers and writers, without a window.
#include <filesystem>
#include <memory>

#include "core/run_context.h"
#include "platform/platform.h"

namespace qm::tools {

struct ToolGame {
  explicit ToolGame(const std::filesystem::path& gameDir);
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Game> state;  // large tables: off the stack
  Game& g() { return *state; }
};

}  // namespace qm::tools
