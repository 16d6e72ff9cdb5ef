#pragma once
// The little language of the script data tests, written in a script's own
// comment lines:
//   rem given NAME=VALUE      set before the first run
//   rem runs N                run the script N times (default 1)
//   rem expect NAME=VALUE     checked after the last run
//   rem expect fatal=KIND     the run ends with this fatal error
//   rem expect reported=NAME:LINE  a problem was reported for that line (and
//                                  no line without such an expectation is)
// NAME is lokal(N), tile(X;Y;L), actor(C).FIELD (C a 1-based character),
// clip(S;C).frame, clip(S;C).time, walkframe(S;C), textline(K), or any
// 16-bit or text field of the state by its name in any letter case
// (blockdepth, savedmode); actor fields likewise. Text values are written in
// double quotes.
#include <string>
#include <vector>

#include "core/run_context.h"

namespace qm::test {

struct ScriptExpectations {
  std::vector<std::pair<std::string, std::string>> given;
  std::vector<std::pair<std::string, std::string>> expected;
  int runs = 1;
  std::string fatal;                 // errorKindText of the expected end, if any
  std::vector<std::string> reported;  // "mainscr.txt:4": a problem reported there
};

ScriptExpectations readExpectations(const std::vector<uint8_t>& scriptBytes);

// The value of NAME as text; "?" for an unknown name.
std::string stateValue(const GameState& g, const std::string& name);
// Sets NAME; false for an unknown name.
bool setStateValue(Game& g, const std::string& name, const std::string& value);

}  // namespace qm::test
