#pragma once
// A script file cut into its script lines as the engine's reader cuts it,
// each with its line number and its lower-cased form.
#include <cstdint>
#include <string>
#include <vector>

namespace qm::tools {

struct ScriptLine {
  size_t line = 0;    // 1-based line of the file where the script line begins
  std::string text;   // as read: capitals kept (what a text box shows)
  std::string lower;  // lower-cased: what the runner classifies and parses
};

std::vector<ScriptLine> readScriptLines(const std::vector<uint8_t>& bytes);

}  // namespace qm::tools
