#include "text_box_traps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "conditions_outline.h"
#include "open_lokal_tests.h"
#include "script/arguments.h"

namespace qm::tools {

namespace {

constexpr size_t kTextBoxWidth = 32;
constexpr double kTalkKey = 29;  // Ctrl's scan code
// A hostile file may hold very many boxes; each is compared with this many
// before it, so the check stays fast.
constexpr size_t kBoxesLookedBack = 500;

bool disjoint(const std::array<long, 4>& p, const std::array<long, 4>& q) {
  return p[2] < q[0] || q[2] < p[0] || p[3] < q[1] || q[3] < p[1];
}

// Lines between two tests that set a lokal value or place the player can
// make both hold in one run, unless their own rule cannot run together
// with the first test: that is looked into this many levels deep.
constexpr int kLookDepth = 2;
// Steps of that look over the whole file; past it, boxes count as
// possibly opening together, so a hostile file cannot make the check slow.
constexpr long kBudget = 2'000'000;

class BoxPairs {
 public:
  BoxPairs(const std::vector<ScriptLine>& lines, const ScriptOutline& outline,
           const std::vector<bool>& firstRun)
      : outline_(outline), firstRun_(firstRun), conditions_(lines.size()), startsOnly_(lines.size(), false),
        lokalEndsAt_(lines.size(), OpenLokalTests::kNone), placesPlayer_(lines.size(), false), endsItself_(lines.size(), kUnknown) {
    long character = 0;  // unknown until a setcharacter line
    OpenLokalTests openLokalTests(outline);
    for (size_t i = 0; i < lines.size(); ++i) {
      const OutlineLine& o = outline[i];
      if (o.textOf) continue;
      if (o.kind == LineKind::IfLine) {
        const Condition& c = conditions_[i] = conditionOf(lines[i]);
        startsOnly_[i] = c.kind == Condition::GameStarts || startsOnly(i);
        if (c.kind == Condition::Lokal) openLokalTests.opened(i, long(c.a), long(c.b));
      }
      if (o.kind != LineKind::Command) continue;
      const std::string_view k = keywordOf(lines[i].lower);
      if (k == "setcharacter") character = std::lround(leadingNumber(fromPosition(lines[i].lower, k.size() + 1)));
      if ((k == "setxpos" || k == "setypos") && (character == 0 || character == 1)) {
        playerPlaced_.push_back(i);
        placesPlayer_[i] = true;
      }
      if (k == "lokal")
        if (auto args = lokalArguments(lines[i].lower, k.size())) {
          lokalSetters_[*args].push_back(i);
          lokalEndsAt_[i] = openLokalTests.outermostOfAnotherValue(i, args->first, args->second);
        }
    }
  }

  bool exclusive(size_t boxA, size_t boxB) const {
    // A box of the first run only, and one that cannot open in it.
    if ((startsOnly(boxA) && !firstRun_[boxB]) || (startsOnly(boxB) && !firstRun_[boxA])) return true;
    return conditionsExclusive(guardOf(boxA), guardOf(boxB), kLookDepth);
  }

 private:
  // Tests that must hold for a line to run, outermost first: the first
  // `count` if-lines whose blocks hold `line`.
  struct Tests {
    size_t line, count;
  };

  Tests guardOf(size_t i) const { return {i, outline_[i].depth}; }

  // The tests that must hold for line i to run, the line itself included.
  Tests conditionsAt(size_t i) const {
    return {i, outline_[i].depth + (!outline_[i].textOf && outline_[i].kind == LineKind::IfLine ? 1 : 0)};
  }

  bool conditionsExclusive(Tests a, Tests b, int depth) const {
    if (b.count == 0) return false;
    for (size_t x = 0; x < a.count; ++x)
      for (size_t y = 0; y < b.count; ++y) {
        // Past the budget no pair rules the other out.
        if (steps_ >= kBudget) return false;
        if (ruleEachOtherOut(outline_.openIfAt(a.line, x), outline_.openIfAt(b.line, y), depth)) return true;
      }
    return false;
  }

  // True when the if-lines `first` and `second` cannot both hold in one run.
  bool ruleEachOtherOut(size_t first, size_t second, int depth) const {
    if (first == second || ++steps_ > kBudget) return false;
    const Condition& p = conditions_[first];
    const Condition& q = conditions_[second];
    const size_t from = std::min(first, second), to = std::max(first, second);
    if (p.kind == Condition::Lokal && q.kind == Condition::Lokal)
      return p.a == q.a && p.b != q.b &&
             !anyCanFollow(from, to, lokalSetters(long(p.a), long(first < second ? q.b : p.b)), depth);
    if (p.kind == Condition::KeyCode && q.kind == Condition::KeyCode) return p.a != q.a;
    // A talk test that holds ends the talk; only "character 1" holds after it.
    if (p.kind == Condition::TalksTo && q.kind == Condition::TalksTo) return (first < second ? q.a : p.a) != 1;
    if (p.kind == Condition::GameStarts && q.kind == Condition::GameStarts) return true;
    if (p.kind == Condition::Enters && q.kind == Condition::Enters)
      return disjoint(p.area, q.area) && !anyCanFollow(from, to, playerPlaced_, depth);
    // Ctrl, the talk key, is the last key byte when a talk is taken up.
    if ((p.kind == Condition::TalksTo && q.kind == Condition::KeyCode && q.a == kTalkKey) ||
        (q.kind == Condition::TalksTo && p.kind == Condition::KeyCode && p.a == kTalkKey))
      return false;
    // Two different things the player does (a talk, a key, stepping into a
    // place) coming together in one pass is chance, not a fault of the script.
    return isPlayerEvent(first) && isPlayerEvent(second) && p.kind != q.kind;
  }

  // A place is such an event only when its rule ends its own condition (a
  // lokal value it tests, or the player's place): otherwise it holds on every
  // run while the player stands there, and a talk there meets it for sure.
  bool isPlayerEvent(size_t test) const {
    const Condition& c = conditions_[test];
    if (c.kind == Condition::TalksTo || c.kind == Condition::KeyCode) return true;
    return c.kind == Condition::Enters && endsItsOwnCondition(test);
  }

  bool endsItsOwnCondition(size_t test) const {
    if (endsItself_[test] == kUnknown) endsItself_[test] = findsItsOwnEnd(test) ? 1 : 0;
    return endsItself_[test] == 1;
  }

  // Looks through the block of the if-line `test` (the lines whose guard
  // holds it) for a line that places the player or sets a lokal value of
  // its own tests to another value. Past the budget it gives up: the place
  // then counts as holding on every run.
  bool findsItsOwnEnd(size_t test) const {
    // The block runs on while more if-lines are open than around the test.
    const size_t depth = outline_[test].depth;
    for (size_t i = test + 1; i < outline_.size() && outline_[i].depth > depth; ++i) {
      if (++steps_ > kBudget) return false;
      if (placesPlayer_[i] || lokalEndsAt_[i] <= depth) return true;
    }
    return false;
  }

  bool startsOnly(size_t line) const {
    const std::optional<size_t> g = outline_[line].guard;
    return g && startsOnly_[*g];
  }

  const std::vector<size_t>& lokalSetters(long index, long value) const {
    static const std::vector<size_t> none;
    const auto it = lokalSetters_.find({index, value});
    return it == lokalSetters_.end() ? none : it->second;
  }

  // Whether one of the `candidates` (sorted lines) between `from` and `to`
  // can run after the test `from` held.
  bool anyCanFollow(size_t from, size_t to, const std::vector<size_t>& candidates, int depth) const {
    for (auto it = std::upper_bound(candidates.begin(), candidates.end(), from); it != candidates.end() && *it < to;
         ++it) {
      if (++steps_ > kBudget) return true;
      if (depth == 0 || !conditionsExclusive(conditionsAt(from), conditionsAt(*it), depth - 1)) return true;
    }
    return false;
  }

  const ScriptOutline& outline_;
  const std::vector<bool>& firstRun_;
  std::vector<Condition> conditions_;                         // of the if-lines
  std::vector<bool> startsOnly_;                              // per if-line: it or one around it is ifgamestarts
  std::vector<size_t> lokalEndsAt_;  // per lokal line: OpenLokalTests::outermostOfAnotherValue there
  std::vector<size_t> playerPlaced_;                          // setxpos and setypos lines of the player
  std::map<std::pair<long, long>, std::vector<size_t>> lokalSetters_;  // lokal (N)=V lines by N and V
  std::vector<bool> placesPlayer_;                                    // per line: a setxpos or setypos of the player
  static constexpr int8_t kUnknown = -1;
  mutable std::vector<int8_t> endsItself_;  // per place test: whether its rule ends its own condition
  mutable long steps_ = 0;
};

}  // namespace

std::vector<Finding> textBoxTraps(const std::string& file, const std::vector<ScriptLine>& lines,
                                  const ScriptOutline& outline, const std::vector<bool>& firstRun) {
  std::vector<Finding> findings;
  std::vector<size_t> boxes;
  const BoxPairs pairs(lines, outline, firstRun);
  for (size_t i = 0; i < outline.size(); ++i) {
    const OutlineLine& o = outline[i];
    if (o.textOf && o.line->text.size() > kTextBoxWidth)
      findings.push_back({file, o.line->line, Severity::Warning,
                          "this text line has " + std::to_string(o.line->text.size()) +
                              " characters; the text box shows the first 32 and cuts \"" +
                              o.line->text.substr(kTextBoxWidth) + "\"; break it into two lines"});
    if (o.textOf || !isTextBoxLine(*o.line)) continue;
    const size_t first = boxes.size() > kBoxesLookedBack ? boxes.size() - kBoxesLookedBack : 0;
    for (size_t k = first; k < boxes.size(); ++k)
      if (!pairs.exclusive(boxes[k], i)) {
        findings.push_back({file, o.line->line, Severity::Warning,
                            "this textbox can open in the same run as the one on line " +
                                std::to_string(lines[boxes[k]].line) +
                                ": it writes over that box before it is shown; make the two rules rule each other "
                                "out (for example by a lokal value only one of them accepts) or join the texts"});
        break;
      }
    boxes.push_back(i);
  }
  return findings;
}

}  // namespace qm::tools
