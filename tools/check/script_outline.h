#pragma once
// How the runner reads a script file when every line is carried out: which
// lines are text of a text box, and which if-lines enclose each line.
#include <optional>
#include <vector>

#include "script/line_kind.h"
#include "script_lines.h"

namespace qm::tools {

struct OutlineLine {
  const ScriptLine* line = nullptr;
  LineKind kind = LineKind::Comment;  // classified as a script line
  std::optional<size_t> textOf;       // index of the textbox line whose text this is
  std::vector<size_t> guard;          // indexes of the open if-lines, outermost first
};

std::vector<OutlineLine> outlineOf(const std::vector<ScriptLine>& lines);

bool isTextBoxLine(const ScriptLine& line);
bool closesTextBox(const ScriptLine& line);

}  // namespace qm::tools
