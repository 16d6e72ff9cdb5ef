#pragma once
// The iflokal tests open around each line of a file read in order, so that
// a lokal line can tell at once which of them its value ends.
#include <cstdint>
#include <map>
#include <vector>

#include "script_outline.h"

namespace qm::tools {

class OpenLokalTests {
 public:
  static constexpr size_t kNone = SIZE_MAX;

  explicit OpenLokalTests(const ScriptOutline& outline) : outline_(outline) {}

  // The if-line `test` reads "iflokal (index)=value"; lines come in order.
  void opened(size_t test, long index, long value);
  // The depth of the outermost test open around `line` that tests lokal
  // (index) for another value than `value`, or kNone.
  size_t outermostOfAnotherValue(size_t line, long index, long value);

 private:
  struct Test {
    size_t line;
    long value;
    size_t firstOther;  // place of the first test in the list, up to this one, whose value is not the first's
  };

  // The tests of the index still open at `line`, the outermost first.
  std::vector<Test>& openAt(long index, size_t line);

  const ScriptOutline& outline_;
  std::map<long, std::vector<Test>> open_;  // by lokal index
};

}  // namespace qm::tools
