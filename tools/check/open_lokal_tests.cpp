#include "open_lokal_tests.h"

namespace qm::tools {

// The tests of one index open at a line lie one inside the other, so those
// closed since the last line are the innermost ones.
std::vector<OpenLokalTests::Test>& OpenLokalTests::openAt(long index, size_t line) {
  std::vector<Test>& open = open_[index];
  while (!open.empty() && !outline_.blockHolds(open.back().line, line)) open.pop_back();
  return open;
}

void OpenLokalTests::opened(size_t test, long index, long value) {
  std::vector<Test>& open = openAt(index, test);
  size_t firstOther = open.empty() ? kNone : open.back().firstOther;
  if (firstOther == kNone && !open.empty() && value != open.front().value) firstOther = open.size();
  open.push_back({test, value, firstOther});
}

size_t OpenLokalTests::outermostOfAnotherValue(size_t line, long index, long value) {
  const std::vector<Test>& open = openAt(index, line);
  if (open.empty()) return kNone;
  if (open.front().value != value) return outline_[open.front().line].depth;
  const size_t other = open.back().firstOther;
  return other == kNone ? kNone : outline_[open[other].line].depth;
}

}  // namespace qm::tools
