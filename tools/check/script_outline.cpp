#include "script_outline.h"

#include <algorithm>

#include "script/arguments.h"

namespace qm::tools {

bool isTextBoxLine(const ScriptLine& line) {
  return classifyLine(line.lower) == LineKind::Command && keywordOf(line.lower) == "textbox";
}

bool closesTextBox(const ScriptLine& line) { return line.lower == "closetextbox"; }

ScriptOutline::ScriptOutline(const std::vector<ScriptLine>& lines) {
  lines_.reserve(lines.size());
  std::optional<size_t> open;  // the innermost open if-line
  size_t depth = 0;
  std::optional<size_t> box;
  for (size_t i = 0; i < lines.size(); ++i) {
    OutlineLine o{&lines[i], classifyLine(lines[i].lower), std::nullopt, open, depth};
    if (box) {
      if (closesTextBox(lines[i])) {
        box.reset();
      } else {
        o.textOf = box;
      }
    } else if (o.kind == LineKind::IfLine) {
      if (opened_.size() == depth) opened_.emplace_back();
      opened_[depth].push_back(i);
      open = i;
      ++depth;
    } else if (o.kind == LineKind::EndLine) {
      if (open) {
        open = lines_[*open].guard;
        --depth;
      }
    } else if (isTextBoxLine(lines[i])) {
      box = i;
    }
    lines_.push_back(o);
  }
}

// The blocks opened at one depth follow each other, so the one holding a
// line is the last opened at that depth before it.
size_t ScriptOutline::openIfAt(size_t i, size_t depth) const {
  const std::vector<size_t>& at = opened_[depth];
  return *(std::upper_bound(at.begin(), at.end(), i) - 1);
}

}  // namespace qm::tools
