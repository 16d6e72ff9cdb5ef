/*
 * Keeps the lines of a run by pass, turns them into text and back, and finds the first pass where
 * two such paths part. Recording and parsing both go through PassTrace::add, so a path that was
 * cut, written and read again is cut at the same line and still compares equal. The map's order
 * gives ascending passes to the text and to the comparison.
 */
#include "pass_trace.h"

#include <charconv>
#include <stdexcept>

#include "core/printable_text.h"

namespace qm::gametest {

namespace {

constexpr std::string_view kPass = "pass ";
constexpr std::string_view kIndent = "  ";
const std::string kCut = "(the path is cut here: more lines than a test keeps)";

// Lets linesOf return a reference for a pass that has no lines.
const std::vector<std::string> kNoLines;

const std::vector<std::string>& linesOf(const PassTrace& t, uint64_t pass) {
  const auto at = t.passes().find(pass);
  return at == t.passes().end() ? kNoLines : at->second;
}

}  // namespace

void PassTrace::add(uint64_t pass, const std::string& line) {
  // Once the cut line is stored the count stands at kLongestPath + 1, so each later line is
  // dropped here.
  if (lines_ > kLongestPath) return;
  passes_[pass].push_back(++lines_ > kLongestPath ? kCut : line);
}

std::string PassTrace::text() const {
  std::string out;
  for (const auto& [pass, lines] : passes_) {
    out += std::string(kPass) + std::to_string(pass) + "\n";
    for (const std::string& line : lines) out += std::string(kIndent) + line + "\n";
  }
  return out;
}

PassTrace parsePassTrace(std::string_view text, const std::string& fileName) {
  PassTrace trace;
  std::optional<uint64_t> pass;
  for (size_t number = 1; !text.empty(); ++number) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Takes files saved with CR LF line ends.
    if (line.ends_with('\r')) line.remove_suffix(1);
    auto fail = [&](const char* why) {
      throw std::runtime_error(printableName(fileName) + ":" + std::to_string(number) + ": " + why);
    };
    // Tested before "pass ", so a traced line that itself reads "pass 3" is kept as a line, thanks
    // to its indent. Only the first two blanks are removed.
    if (line.starts_with(kIndent)) {
      if (!pass) fail("a trace line before the first \"pass N\" line");
      trace.add(*pass, std::string(line.substr(kIndent.size())));
    } else if (line.starts_with(kPass)) {
      const std::string_view digits = line.substr(kPass.size());
      uint64_t n = 0;
      auto [stop, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // The number must fill the rest of the line: "12x" stops early and a number too large for 64
      // bits sets ec; both are refused.
      if (digits.empty() || ec != std::errc() || stop != digits.data() + digits.size()) fail("expected \"pass N\"");
      // The same pass given twice is refused as well. A heading without lines under it stores
      // nothing and equals an absent pass.
      if (pass && n <= *pass) fail("the passes go backwards");
      pass = n;
    } else if (!line.empty()) {
      fail("expected \"pass N\" or a trace line indented by two blanks");
    }
  }
  return trace;
}

std::optional<Departure> firstDeparture(const PassTrace& expected, const PassTrace& actual) {
  auto e = expected.passes().begin();
  auto a = actual.passes().begin();
  // Walks both maps by ascending pass. With expected passes 1 and 4 and actual 1 and 3, pass 1 is
  // compared and both move on, then 3 is the smaller: nothing is wanted there, so 3 is the
  // departure.
  while (e != expected.passes().end() || a != actual.passes().end()) {
    uint64_t pass = 0;
    if (e == expected.passes().end())
      pass = a->first;
    else if (a == actual.passes().end())
      pass = e->first;
    else
      pass = std::min(e->first, a->first);
    const std::vector<std::string>& want = linesOf(expected, pass);
    const std::vector<std::string>& got = linesOf(actual, pass);
    if (want != got) return Departure{pass, want, got};
    if (e != expected.passes().end() && e->first == pass) ++e;
    if (a != actual.passes().end() && a->first == pass) ++a;
  }
  return std::nullopt;
}

}  // namespace qm::gametest
