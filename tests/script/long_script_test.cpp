// Scripts up to the file limit run from their prepared lines: the state a
// run leaves is that of the same lines processed one by one, and what is
// kept of a script stays a few times its bytes whatever lines it holds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/lower_case.h"
#include "harness/state_dump.h"
#include "script/field_reader.h"
#include "script/prepared_script.h"
#include "script/script_runner.h"
#include "support/file_edits.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// Random lines of every kind, faulty ones and comments with commas
// included, until the script holds `bytes` bytes.
std::string randomScript(std::mt19937& rng, size_t bytes) {
  const std::vector<std::string> pool = {
      "iflokal (1)=1", "IFLOKAL (1)=0", "iflokal (2)=1", "end", "END", "endless", "rem a note, lokal (3)=5",
      "REM", "", "   ", "lokal (1)=1", "lokal (1)=0", "\tLokal (2)=1", "lokal (2)=0  ", "lokal (200)=1",
      "settile (3;4;1;9)", "settile (3;0;0;9)", "settile (3;4)", "setcharacter 2", "setxpos 7", "setxpos", "if", "x", "ifnothing 3",
      "switchonghostmode", "switchoffghostmode", "\"quoted, text\"", "lokal (4)=70000",
      "rem " + std::string(300, '-')};
  std::string file;
  // Blocks a few deep, so that much of the script is carried out.
  int depth = 0;
  while (file.size() < bytes) {
    std::string line = depth > 2 ? "end" : pool[rng() % pool.size()];
    const std::string lower = lowerCased(line);
    if (lower.rfind("if", 0) == 0) ++depth;
    if (lower.rfind("end", 0) == 0) --depth;
    file += line + (rng() % 5 == 0 ? "\r" : "\r\n");
  }
  return file;
}

std::string dumpWithoutSlots(Game g) {
  g.scriptFiles = {};
  return stateDumpText(g, {"frames", ""});
}

TEST(LongScripts, RunAsTheirLinesProcessedOneByOne) {
  std::mt19937 rng(5);
  // Past 20,000 lines and 1 MiB, and close to the 4 MiB a script may hold.
  for (const size_t bytes : {size_t{1} << 20 | 4096, kScriptFileLimit - 400}) {
    test::HeadlessGame game;
    Game& g = game.g();
    // Files written by the test count as settled: the kept bytes are used.
    game.platform->checkedFiles() = CheckedFiles(game.platform->files(), game.platform->clock(), test::anHourLater());
    const std::string file = randomScript(rng, bytes);
    game.dir.write("script\\mainscr.txt", file);
    Game oneByOne = g;
    testing::internal::CaptureStderr();
    std::shared_ptr<const PreparedScript> first;
    for (int run = 0; run < 2; ++run) {
      runScript(g);
      // The second run walks what the first one prepared.
      if (run == 0) first = g.run.preparedScripts.at("mainscr.txt");
      EXPECT_EQ(g.run.preparedScripts.at("mainscr.txt"), first);
      oneByOne.scriptExecuting = 1;
      const std::vector<uint8_t> b(file.begin(), file.end());
      size_t position = 0, start = 0;
      for (std::string line; readField(b, position, line, start);) processScriptLine(oneByOne, line);
    }
    testing::internal::GetCapturedStderr();
    oneByOne.run.reportedScriptProblems = g.run.reportedScriptProblems;
    oneByOne.run.preparedScripts = g.run.preparedScripts;
    EXPECT_EQ(dumpWithoutSlots(g), dumpWithoutSlots(oneByOne)) << bytes << " bytes";
    EXPECT_EQ(g.scriptFiles[0].position, g.run.preparedScripts.at("mainscr.txt")->lines.back().end);
  }
}

TEST(LongScripts, TakeAFewTimesTheirBytesWhateverLinesTheyHold) {
  // The shortest lines of every kind, and lines whose parses all differ.
  std::vector<std::string> texts;
  for (const std::string fill : {",", "\r", "\n", "x,", "if,", "end,", "lokal,", "setdir 1,", "lokal (1)=1,"}) {
    std::string text;
    while (text.size() + fill.size() <= kScriptFileLimit) text += fill;
    texts.push_back(text);
  }
  std::string names;
  for (uint32_t k = 0; names.size() < kScriptFileLimit; ++k) names += "setnpc n" + std::to_string(k) + ",";
  names.resize(kScriptFileLimit);
  texts.push_back(names);
  for (const std::string& text : texts) {
    const auto script = prepareScript(std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end()));
    ASSERT_FALSE(script->lines.empty());
    EXPECT_EQ(script->lines.back().end, text.size()) << text.substr(0, 12);
    EXPECT_LE(script->footprint, 12 * text.size()) << text.substr(0, 12);
  }
}

}  // namespace
}  // namespace qm
