/*
 * Plays the tests of a game folder one after another and tells on the stream which passed.
 * runGameTests lists the names and hands each to one TestRunner, whose check reads the
 * expectations, plays the run and then either writes the test's files anew or gathers differences.
 * The differences are plain lines in one vector, filled in turn by the path, the fields, the whole
 * dump and the picture; an empty vector is a pass. An exception inside check fails that test
 * alone, while one outside it ends the whole with 2.
 */
#include "game_tests.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/printable_text.h"
#include "expect_file.h"
#include "files/game_files.h"
#include "files/png/png_writer.h"
#include "files/stop_signals.h"
#include "harness/bounded_json.h"
#include "screen_compare.h"
#include "test_run.h"

namespace qm::gametest {

namespace {

namespace fs = std::filesystem;
constexpr const char* kProgram = "quillmarsh-test";
constexpr std::string_view kKeys = ".keys";
constexpr size_t kMostDifferences = 20;
constexpr size_t kMostPathLines = 8;

// Thrown in two places with different reach: from testNames or runGameTests it ends everything
// with 2, from startingState it is caught in check and fails one test.
class FolderProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The names of the tests: each regular file NAME.keys in the folder (links,
// FIFOs and devices are passed over), in order.
std::vector<std::string> testNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    std::error_code ec;
    // A file called just ".keys" would give a test without a name. is_regular_file follows links,
    // so a link to a keys file passes it and is_symlink has to turn it away. Should the file's
    // status be unreadable, is_regular_file gives false and the entry is passed over.
    if (!file.ends_with(kKeys) || file.size() == kKeys.size() || isWriterTemporary(file) ||
        !entry.is_regular_file(ec) || entry.is_symlink(ec))
      continue;
    // Tested before the name is added, so exactly kMostTests names are accepted and one more
    // throws.
    if (names.size() == kMostTests)
      throw FolderProblem("more than " + std::to_string(kMostTests) + " tests in " + printableName(folder.string()));
    // "walk.keys" has 9 characters, less the 5 of ".keys" leaves "walk".
    names.push_back(file.substr(0, file.size() - kKeys.size()));
  }
  // A directory is read in no fixed order; sorting keeps the report the same from one machine to
  // the next.
  std::sort(names.begin(), names.end());
  return names;
}

// Nothing means that there is no such file, an empty string that the file is empty; callers report
// the first and parse the second.
std::optional<std::string> readIfThere(const GameFiles& tests, const std::string& name, size_t limit) {
  if (!tests.exists(name)) return std::nullopt;
  const std::vector<uint8_t> bytes = tests.readAll(name, limit);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// One line of JSON for a message. With the replace handler, bytes that are not UTF-8 become
// replacement characters; the default handler would throw in the middle of a comparison.
std::string shown(const Json& value) {
  return printableName(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Field names of every leaf where two values of the dump differ, in the
// .expect's form, at most kMostDifferences of them.
class Differences {
 public:
  explicit Differences(std::vector<std::string>& out) : out_(out) {}
  // Goes down both values together and reports only where they part. Objects are matched by key,
  // whatever their order, and keys on one side only are told either way. Wanting {"a":1,"b":[1,2]}
  // and getting {"a":1,"b":[1,3],"c":0} gives "b[1]: expected 2, got 3" and "c: not expected".
  // Values of different kinds, and arrays of different lengths, fall to the last branch and are
  // shown whole.
  void compare(const Json& want, const Json& got, const std::string& field) {
    if (want.is_object() && got.is_object()) {
      for (const auto& [key, value] : want.items()) {
        if (got.contains(key))
          compare(value, got[key], member(field, key));
        else
          add(member(field, key) + ": missing from the run's dump");
      }
      // The loop above saw only the wanted keys, so the keys that the run alone has need a pass of
      // their own.
      for (const auto& [key, value] : got.items())
        if (!want.contains(key)) add(member(field, key) + ": not expected");
    } else if (want.is_array() && got.is_array() && want.size() == got.size()) {
      for (size_t i = 0; i < want.size(); ++i) compare(want[i], got[i], field + "[" + std::to_string(i) + "]");
    } else if (want != got) {
      add(field + ": expected " + shown(want) + ", got " + shown(got));
    }
  }

 private:
  // The field is empty at the root of a whole dump, where a key must stand without a leading dot.
  static std::string member(const std::string& field, const std::string& key) {
    return field.empty() ? key : field + "." + key;
  }
  void add(const std::string& line) {
    // The count goes on past the limit, so the closing note is written once, at difference 21, and
    // the later ones add nothing. Each Differences object has its own count, even when several
    // write to the same vector.
    if (++count_ <= kMostDifferences)
      out_.push_back(printableName(line));
    else if (count_ == kMostDifferences + 1)
      out_.push_back("(more differences left out)");
  }
  std::vector<std::string>& out_;
  size_t count_ = 0;
};

// The lines of the pass where the run left the path, from the first that differs.
void describeDeparture(const Departure& away, const std::string& traceName, std::vector<std::string>& out) {
  out.push_back("leaves the expected path (" + printableName(traceName) + ") at pass " + std::to_string(away.pass) +
                ":");
  // Counts the leading lines both sides share. For a, b, c against a, b, d it is 2, and the
  // listing below starts at c and d.
  size_t same = 0;
  while (same < away.expected.size() && same < away.actual.size() && away.expected[same] == away.actual[same]) ++same;
  if (same > 0) out.push_back("  (" + std::to_string(same) + " lines of the pass as expected, then)");
  auto lines = [&](const std::vector<std::string>& from, const char* label) {
    // One side can simply stop: for a, b against a, b, c the expected side shows "nothing more"
    // and the other shows c.
    if (from.size() == same) out.push_back(std::string(label) + "nothing more");
    for (size_t i = same; i < from.size() && i < same + kMostPathLines; ++i)
      out.push_back(label + printableName(from[i]));
    if (from.size() > same + kMostPathLines) out.push_back(std::string(label) + "...");
  };
  lines(away.expected, "  expected: ");
  lines(away.actual, "  got:      ");
}

// Holds what the tests share: the game folder, its tests/ folder and the stream, which is kept by
// reference and must outlive the runner.
class TestRunner {
 public:
  TestRunner(const fs::path& gameDir, std::ostream& out) : gameDir_(gameDir), tests_(gameDir / "tests"), out_(out) {}

  // True when the test passed or was written.
  bool check(const std::string& name, bool update) {
    // Game file names take a backslash between folders: such a name would lead elsewhere.
    if (name.find('\\') != std::string::npos) return fail(name, {"a test's name cannot hold \"\\\""});
    try {
      // A missing .expect is a failure in a plain run but the normal start of a new test under
      // --update.
      const std::optional<std::string> text = readIfThere(tests_, name + ".expect", kLongestExpect);
      if (!text && !update)
        return fail(name, {"no " + printableName(name) + ".expect: quillmarsh-test --update writes one"});
      // A new test has no options of the run yet, so its seed must come from the keys file or from
      // a saved state.
      const ExpectFile expect = text ? parseExpectFile(*text, name + ".expect") : ExpectFile{};
      const std::optional<TestRun> run = runTest(gameDir_, tests_.root() / (name + std::string(kKeys)),
                                                 startingState(name), expect.runArguments);
      // runTest has already told the reason on standard error; this line only ties it to the test.
      if (!run) return fail(name, {"quillmarsh refuses to play " + printableName(name) + ".keys (see above)"});
      if (update)
        return write(name, text ? updatedExpectText(expect, run->dump) : defaultExpectText(run->dump), expect, *run);
      return report(name, differences(name, expect, *run));
    } catch (const std::exception& e) {
      // Keeps a malformed file or a failed read to this one test; runGameTests counts the failure
      // and goes on to the next name.
      return fail(name, {printableText(e.what())});
    }
  }

 private:
  // tests/NAME.state, when there is one: the run starts from that saved state.
  // Only a regular file is taken, as for the keys; anything else is refused.
  fs::path startingState(const std::string& name) const {
    const fs::path state = tests_.root() / (name + ".state");
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link keeps the type symlink and is refused
    // below even when it leads to a regular file.
    const fs::file_status status = fs::symlink_status(state, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    if (status.type() != fs::file_type::regular)
      throw FolderProblem(printableName(name + ".state") + " is not a regular file");
    return state;
  }

  std::vector<std::string> differences(const std::string& name, const ExpectFile& expect, const TestRun& run) {
    std::vector<std::string> found;
    // The trace is optional: without it the path is not compared. Its report comes first because a
    // departure from the path often explains the differences in the end state that follow.
    if (const std::optional<std::string> trace = readIfThere(tests_, name + ".trace", kLongestTestFile)) {
      if (const std::optional<Departure> away = firstDeparture(parsePassTrace(*trace, name + ".trace"), run.path))
        describeDeparture(*away, name + ".trace", found);
    }
    Differences fields(found);
    for (const Expectation& e : expect.fields) {
      if (const Json* value = fieldOf(run.dump, e.field))
        fields.compare(e.value, *value, e.field);
      else
        found.push_back(printableName(e.field) + ": no such field in the state dump");
    }
    if (expect.dump) {
      const std::optional<std::string> text = readIfThere(tests_, *expect.dump, kLongestTestFile);
      // Starts as null, not discarded, so the missing file has to be tested first below; otherwise
      // null would be compared with the dump.
      Json want;
      std::string problem = "not JSON";
      try {
        if (text) want = parseBoundedJson<Json>(*text, false);
      } catch (const JsonTooDeep& e) {
        problem = e.what();
        // Sends a file nested too deep into the same branch as one that is not JSON, with the
        // exception's text as the problem.
        want = Json::value_t::discarded;
      }
      if (!text)
        found.push_back("dump: no " + printableName(*expect.dump) + " in tests/");
      else if (want.is_discarded())
        found.push_back("dump: " + printableName(*expect.dump) + " is " + problem);
      else
        Differences(found).compare(want, run.dump, "");
    }
    if (expect.screenshot) {
      const std::optional<std::string> png = readIfThere(tests_, *expect.screenshot, kLongestTestFile);
      // An empty string from screenDifference means that the pictures agree, so only a reason
      // becomes a line.
      const std::string why = png ? screenDifference(bytesOf(*png), run.screenRgb) : "no such picture in tests/";
      if (!why.empty()) found.push_back("screenshot " + printableName(*expect.screenshot) + ": " + why);
    }
    return found;
  }

  bool write(const std::string& name, const std::string& expectText, const ExpectFile& expect, const TestRun& run) {
    // The trace is written on every update, even for a test that had none, so later runs of that
    // test compare the path too.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{name + ".expect", bytesOf(expectText)},
                                                                       {name + ".trace", bytesOf(run.path.text())}};
    // The picture and the dump are written only when the .expect read before the run names them; a
    // new test gets neither.
    if (expect.screenshot)
      files.emplace_back(*expect.screenshot, encodePng(kScreenWidth, kScreenHeight, false, run.screenRgb));
    if (expect.dump) files.emplace_back(*expect.dump, bytesOf(run.dumpText));
    tests_.writeTogether(files);
    out_ << "updated " << printableName(name) << "\n";
    return true;
  }

  bool report(const std::string& name, const std::vector<std::string>& found) {
    if (!found.empty()) return fail(name, found);
    out_ << "pass " << printableName(name) << "\n";
    return true;
  }

  // Returns false so that check and report can hand the result straight on as their own.
  bool fail(const std::string& name, const std::vector<std::string>& why) {
    out_ << "FAIL " << printableName(name) << "\n";
    for (const std::string& line : why) out_ << "  " << line << "\n";
    return false;
  }

  fs::path gameDir_;
  GameFiles tests_;
  std::ostream& out_;
};

}  // namespace

int runGameTests(const fs::path& gameDir, bool update, std::ostream& out) {
  const fs::path folder = gameDir / "tests";
  std::error_code ec;
  // The status of the entry itself: a link called tests exists but is no directory here, so it
  // ends with 2 instead of being followed.
  const fs::file_status status = fs::symlink_status(folder, ec);
  // A game without tests is no failure, hence 0.
  if (!fs::exists(status)) {
    out << kProgram << ": no tests: " << printableName(gameDir.string()) << " has no folder tests/\n";
    return 0;
  }
  try {
    if (!fs::is_directory(status))
      throw FolderProblem(printableName(folder.string()) + " is not a folder of the game's own");
    const std::vector<std::string> names = testNames(folder);
    TestRunner runner(gameDir, out);
    size_t failed = 0;
    for (const std::string& name : names) {
      if (!runner.check(name, update)) ++failed;
      // Asked after each test, so the test just played still has its line, but the closing count
      // is left out. Signal 2 gives 130.
      if (const int signal = pendingStopSignal()) return 128 + signal;
    }
    out << kProgram << ": " << names.size() << (names.size() == 1 ? " test" : " tests");
    out << (update ? " written" : failed == 0 ? ", all passed" : ", " + std::to_string(failed) + " failed") << "\n";
    return failed == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": " << printableText(e.what()) << "\n";
    return 2;
  }
}

}  // namespace qm::gametest
