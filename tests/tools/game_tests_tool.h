/*
 * Runs the tool on one game folder, putting --update before the folder when asked, and gives tests
 * a plain substring check for its output.
 */
#pragma once
// quillmarsh-test run on a game folder, for its tests.
#include <filesystem>
#include <string>

#include "support/run_tool.h"

namespace qm::test {

// Built on the first call; the reference holds until the program ends.
inline const std::filesystem::path& testTool() {
  static const std::filesystem::path path = std::filesystem::path(QM_BINARY_DIR) / "tools/test/quillmarsh-test";
  return path;
}

inline ToolRun testGame(const std::filesystem::path& game, bool update = false) {
  return update ? runTool(testTool(), {"--update", game.string()}) : runTool(testTool(), {game.string()});
}

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace qm::test
