/*
 * Warns of text lines that turn into block lines when their text box is skipped. blockTraps first
 * reports each such line from the outline, then has simulate walk the file twice with every
 * condition failing, to see whether the block counter returns to 0. The line indexes gathered on
 * the way name the lines to blame.
 */
#include "block_traps.h"

#include <set>

namespace qm::tools {

namespace {

struct Simulation {
  int depthAfterRun[2] = {0, 0};
  std::set<size_t> causes;  // text lines read as block lines, block lines left unmatched in a run
};

// The runner's block rules with every condition holding or every one
// failing; text boxes are read only while lines are carried out.
Simulation simulate(const std::vector<ScriptLine>& lines, const ScriptOutline& outline,
                    bool conditionsHold) {
  Simulation s;
  int depth = 0;
  for (int run = 0; run < 2; ++run) {
    bool executing = true;
    std::vector<size_t> open;
    for (size_t i = 0; i < lines.size(); ++i) {
      switch (classifyLine(lines[i].lower)) {
        case LineKind::Comment:
          break;
        case LineKind::IfLine:
          // The walk gets to a text line only when its box was not carried out, so here text is
          // really read as a block line.
          if (outline[i].textOf) s.causes.insert(i);
          ++depth;
          open.push_back(i);
          // Inside a skipped block a nested if-line counts but cannot switch execution back on.
          if (executing) executing = conditionsHold;
          break;
        case LineKind::EndLine:
          if (outline[i].textOf) s.causes.insert(i);
          --depth;
          if (open.empty()) {
            s.causes.insert(i);
          } else {
            open.pop_back();
          }
          // Only the counter decides, not which if-line the end-line belongs to.
          if (depth == 0) executing = true;
          break;
        case LineKind::Command:
          // A box that is carried out swallows its lines up to the closing one, or to the end of
          // the file if none closes it. In a skipped block the box line does nothing, and its text
          // goes through the switch like any other line.
          if (executing && isTextBoxLine(lines[i]))
            while (i + 1 < lines.size() && !closesTextBox(lines[++i])) {
            }
          break;
      }
    }
    // If-lines still open at the end of a run are what leaves the depth above 0.
    s.causes.insert(open.begin(), open.end());
    s.depthAfterRun[run] = depth;
  }
  return s;
}

std::string lineList(const std::vector<ScriptLine>& lines, const std::set<size_t>& indexes) {
  std::string out;
  for (size_t i : indexes) out += (out.empty() ? "" : ", ") + std::to_string(lines[i].line);
  return out;
}

}  // namespace

std::vector<Finding> blockTraps(const std::string& file, const std::vector<ScriptLine>& lines,
                                const ScriptOutline& outline) {
  std::vector<Finding> findings;
  for (const OutlineLine& o : outline) {
    // A box outside any block is not skipped by a condition, so its text needs no warning.
    if (!o.textOf || !outline[*o.textOf].guard) continue;
    if (o.kind != LineKind::IfLine && o.kind != LineKind::EndLine) continue;
    const bool isIf = o.kind == LineKind::IfLine;
    findings.push_back(
        {file, o.line->line, Severity::Warning,
         std::string("this text line begins with \"") + (isIf ? "if" : "end") +
             "\": whenever the block of the textbox on line " + std::to_string(outline[*o.textOf].line->line) +
             " is skipped, it is read as " + (isIf ? "an if-line" : "an end-line") +
             " and moves blockDepth, so later rules stop working; begin the line with another word "
             "(quotes do not help)"});
  }

  // Unbalanced if- and end-lines are reported line by line on their own; the
  // counter is summed up here only when text lines take part in it.
  const Simulation failing = simulate(lines, outline, false);
  bool textTakesPart = false;
  for (size_t i : failing.causes) textTakesPart = textTakesPart || outline[i].textOf.has_value();
  if (textTakesPart && (failing.depthAfterRun[0] != 0 || failing.depthAfterRun[1] != 0))
    findings.push_back({file, lines[*failing.causes.begin()].line, Severity::Warning,
                        "when every condition fails, blockDepth is " + std::to_string(failing.depthAfterRun[0]) +
                            " after one run of this file and " + std::to_string(failing.depthAfterRun[1]) +
                            " after two, so from then on the first failing rule of a run silences the rest of "
                            "the file; the lines that move it: " +
                            lineList(lines, failing.causes)});
  return findings;
}

}  // namespace qm::tools
