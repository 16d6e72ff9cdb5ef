/*
 * Goes through the lines once and notes for each its kind, the if-lines open around it and the
 * text box it belongs to. The entries point into `lines`, which must stay alive and unchanged as
 * long as the outline is used.
 */
#include "script_outline.h"

#include "script/arguments.h"

namespace qm::tools {

bool isTextBoxLine(const ScriptLine& line) {
  return classifyLine(line.lower) == LineKind::Command && keywordOf(line.lower) == "textbox";
}

bool closesTextBox(const ScriptLine& line) { return line.lower == "closetextbox"; }

std::vector<OutlineLine> outlineOf(const std::vector<ScriptLine>& lines) {
  std::vector<OutlineLine> outline;
  std::vector<size_t> open;
  std::optional<size_t> box;
  for (size_t i = 0; i < lines.size(); ++i) {
    // `open` is copied before this line changes it, so an if-line does not guard itself, while an
    // end-line still carries its block.
    OutlineLine o{&lines[i], classifyLine(lines[i].lower), std::nullopt, open};
    if (box) {
      if (closesTextBox(lines[i])) {
        box.reset();
      } else {
        o.textOf = box;
      }
    } else if (o.kind == LineKind::IfLine) {
      open.push_back(i);
    } else if (o.kind == LineKind::EndLine) {
      if (!open.empty()) open.pop_back();
    } else if (isTextBoxLine(lines[i])) {
      box = i;
    }
    outline.push_back(std::move(o));
  }
  return outline;
}

}  // namespace qm::tools
