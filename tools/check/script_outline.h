#pragma once
// How the runner reads a script file when every line is carried out: which
// lines are text of a text box, and which if-lines enclose each line.
#include <optional>
#include <vector>

#include "script/line_kind.h"
#include "script_lines.h"

namespace qm::tools {

// The open if-lines form a tree: a line keeps only the innermost one, whose
// own `guard` is the one around it, so deep nesting costs no copies.
struct OutlineLine {
  const ScriptLine* line = nullptr;
  LineKind kind = LineKind::Comment;  // classified as a script line
  std::optional<size_t> textOf;       // index of the textbox line whose text this is
  std::optional<size_t> guard;        // index of the innermost open if-line
  size_t depth = 0;                   // how many if-lines are open
};

class ScriptOutline {
 public:
  explicit ScriptOutline(const std::vector<ScriptLine>& lines);

  const OutlineLine& operator[](size_t i) const { return lines_[i]; }
  size_t size() const { return lines_.size(); }
  std::vector<OutlineLine>::const_iterator begin() const { return lines_.begin(); }
  std::vector<OutlineLine>::const_iterator end() const { return lines_.end(); }

  // The if-line at `depth` (0 the outermost) whose block holds line `i`, an
  // if-line it opened counting as in its own block; `depth` is below the
  // number of such if-lines.
  size_t openIfAt(size_t i, size_t depth) const;
  // Whether line `i` lies in the block of the if-line `ifLine`, after it.
  bool blockHolds(size_t ifLine, size_t i) const {
    const size_t depth = lines_[ifLine].depth;
    return lines_[i].depth > depth && openIfAt(i, depth) == ifLine;
  }

 private:
  std::vector<OutlineLine> lines_;
  std::vector<std::vector<size_t>> opened_;  // the if-lines opened at each depth, in order
};

bool isTextBoxLine(const ScriptLine& line);
bool closesTextBox(const ScriptLine& line);

}  // namespace qm::tools
