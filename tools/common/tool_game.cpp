/*
 * Ties a fresh game state to a headless platform, then fills in its start values.
 */
#include "tool_game.h"

namespace qm::tools {

ToolGame::ToolGame(const std::filesystem::path& gameDir)
    : platform(std::make_unique<HeadlessPlatform>(GameFiles(gameDir), 1)), state(std::make_unique<Game>()) {
  state->run.platform = platform.get();
  setStartValues(*state, DeveloperSettings{});
}

}  // namespace qm::tools
