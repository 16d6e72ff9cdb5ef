#pragma once
// A script file read once into what running it needs that no game state
// changes: its lines as the field reader cuts them, classified, and for
// commands and if-lines their keyword and arguments already parsed.
// Runs walk this list instead of reading the bytes again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/checked_files.h"
#include "script/line_kind.h"
#include "script/parsed_line.h"

namespace qm {

// A line whose parse reported problems is parsed again whenever it is
// carried out: kept, the problems' texts would take many times the bytes
// of such a line.
constexpr uint32_t kParsedWhenRun = UINT32_MAX;

// Sixteen bytes a line, so that the longest script a game may hold stays a
// few times its bytes in memory. Offsets fit: scripts are at most 4 MiB.
struct PreparedLine {
  uint32_t start = 0;   // where its first kept character stands (for messages)
  uint32_t end = 0;     // where reading goes on after it
  uint32_t parsed = 0;  // commands and if-lines: the index of their parse, or kParsedWhenRun
  LineKind kind = LineKind::Comment;
};

struct PreparedScript {
  SharedBytes bytes;
  // Every line of the file; neighbouring comments are one (all they do is
  // move the reading on).
  std::vector<PreparedLine> lines;
  // For each line what it does to the block depth: +1 an if-line, -1 an
  // end-line, 0 else. All a line does while a failed condition holds.
  std::vector<int8_t> depthSteps;
  // The parses the lines name; lines whose parse holds only their keyword
  // share one.
  std::vector<ParsedLine> parsed;
  size_t footprint = 0;  // the bytes all of this takes, the file's own included

  // Line `index` as read, capitals kept (for the trace).
  std::string textOf(size_t index) const;
  // The line that reading from `position` goes on with: the first to end
  // after it (lines.size() past the last).
  size_t lineAt(size_t position) const;
};

// Every line of `bytes` (at most a script's 4 MiB).
std::shared_ptr<const PreparedScript> prepareScript(SharedBytes bytes);

// The kind and parse of one line as read (capitals kept).
LineKind classifyAndParse(const std::string& text, ParsedLine& parsed);

}  // namespace qm
