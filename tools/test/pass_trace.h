#pragma once
// The path of a run: the lines the trace of the scripts writes, each under
// the main-loop pass that wrote it. As a file (tests/NAME.trace) a line
// "pass N" starts the lines of pass N, each indented by two blanks.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::gametest {

// A run that changes more than this keeps the start of its path only.
constexpr size_t kLongestPath = 100000;

class PassTrace {
 public:
  void add(uint64_t pass, const std::string& line);
  const std::map<uint64_t, std::vector<std::string>>& passes() const { return passes_; }
  std::string text() const;

 private:
  std::map<uint64_t, std::vector<std::string>> passes_;
  size_t lines_ = 0;
};

// Throws std::runtime_error "NAME:LINE: what is wrong".
PassTrace parsePassTrace(std::string_view text, const std::string& fileName);

struct Departure {
  uint64_t pass = 0;
  std::vector<std::string> expected, actual;  // that pass's lines
};

// The first pass whose lines differ, or nothing when the run kept to the path.
std::optional<Departure> firstDeparture(const PassTrace& expected, const PassTrace& actual);

}  // namespace qm::gametest
