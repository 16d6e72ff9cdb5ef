#pragma once
// A script file read once into what running it needs that no game state
// changes: its lines as the field reader cuts them, lower-cased, classified,
// and for commands and if-lines their keyword and arguments already parsed.
// Runs walk this list instead of reading the bytes again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/checked_files.h"
#include "script/line_kind.h"
#include "script/parsed_line.h"

namespace qm {

// What a run reads of every line comes first, the texts last.
struct PreparedLine {
  LineKind kind = LineKind::Comment;
  size_t start = 0;   // where its first kept character stands (for messages)
  size_t end = 0;     // where reading goes on after it
  ParsedLine parsed;  // commands and if-lines
  std::string text;   // as read, capitals kept (what a text box shows)
};

struct PreparedScript {
  SharedBytes bytes;
  // Every line of the file, or none when it has more than the list keeps
  // (such a file is read line by line from its bytes on every run).
  std::vector<PreparedLine> lines;
  // For each line what it does to the block depth: +1 an if-line, -1 an
  // end-line, 0 else. All a line does while a failed condition holds.
  std::vector<int8_t> depthSteps;
  bool whole = false;  // whether `lines` holds every line
};

// The lines of `bytes`, up to a bound: a hostile file of many tiny lines
// would otherwise take far more memory than its bytes.
std::shared_ptr<const PreparedScript> prepareScript(SharedBytes bytes);

// One line as read (capitals kept): lower-cased, classified and parsed.
void prepareLine(PreparedLine& line);

}  // namespace qm
