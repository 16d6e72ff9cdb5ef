#pragma once
// What reading a command line or an if-line yields before any state is
// touched: its table entry, its arguments, and what is wrong with it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// A lower-cased script line and the length K of its keyword.
struct KeywordLine {
  std::string_view text;
  size_t keywordLength = 0;
  size_t length() const { return text.size(); }
  std::string_view keyword() const { return text.substr(0, keywordLength); }
  std::string_view afterKeyword() const { return text.substr(keywordLength); }
};

struct ParsedLine {
  int entry = -1;                    // index into its keyword table; -1: no keyword matches
  bool usable = true;                // false: the line is ignored once its problems are told
  std::array<int16_t, 4> numbers{};  // rounded arguments, in the order of the form
  double value = 0;                  // an argument kept as a real number
  std::vector<std::string> problems;  // in the order they were found
  std::string text;                   // a name or a mode

  // Records a problem that leaves the line usable.
  void warn(std::string problem) { problems.push_back(std::move(problem)); }
  // Records a problem that refuses the line.
  void refuse(std::string problem) {
    problems.push_back(std::move(problem));
    usable = false;
  }
};

}  // namespace qm
