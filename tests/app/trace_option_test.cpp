// --trace on whole headless runs: the lines reach the file or standard
// error, the run is the same run as without it, and a file that cannot be
// made stops the run before it starts.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::readText;
using test::runProgramToEnd;

// A picture shown until a key, then a change after it.
const char* kScript =
    "ifgamestarts\r\n"
    "displayimage title\r\n"
    "lokal (4)=2\r\n"
    "end\r\n";

class TraceOption : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeMinimalGame(game, kScript);
    test::writeText(work.real("keys.txt"), "200 down space\n300 up space\n");
  }
  test::ProgramResult run(std::vector<std::string> args) const {
    // The same keys, seed and end time go into each run, so two runs can be compared byte for
    // byte.
    std::vector<std::string> all = {"--game-dir", game.path().string(), "--headless", "--keys", out("keys.txt"),
                                    "--seed", "3", "--until-ms", "600"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgramToEnd(all);
  }
  std::string out(const std::string& name) const { return work.real(name).string(); }

  test::TempGameDir game;
  test::TempGameDir work;
};

const char* kTrace =
    "script\\mainscr.txt:1: gameJustStarted 1 -> 0\n"
    "script\\mainscr.txt:2: picture tiles\\title.bmp shown\n"
    "script\\mainscr.txt:3: lokal (4) 0 -> 2\n";

TEST_F(TraceOption, WritesTheFileAndLeavesTheRunAsItWas) {
  test::ProgramResult traced = run({"--trace", out("trace.txt"), "--dump-state", out("a.json"), "--screenshot", out("a.png")});
  ASSERT_EQ(traced.exitCode, 0) << traced.output;
  // The whole file is compared, so an extra, missing or reordered line fails.
  EXPECT_EQ(readText(work.real("trace.txt")), kTrace);
  test::ProgramResult plain = run({"--dump-state", out("b.json"), "--screenshot", out("b.png")});
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  // Comparing inside EXPECT_TRUE keeps two whole dumps, or binary PNG data, out of the failure
  // message.
  EXPECT_TRUE(readText(work.real("a.json")) == readText(work.real("b.json"))) << "the dumps differ";
  EXPECT_TRUE(readText(work.real("a.png")) == readText(work.real("b.png"))) << "the screenshots differ";
}

TEST_F(TraceOption, ADashWritesToStandardError) {
  test::ProgramResult r = run({"--trace", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The output can hold other text, so the trace is searched for as one block. Nothing may come
  // between its lines.
  EXPECT_NE(r.output.find(kTrace), std::string::npos) << r.output;
}

TEST_F(TraceOption, AFileThatCannotBeMadeStopsTheRunBeforeItStarts) {
  // The three paths are a file in a folder that does not exist, a path that is itself a folder,
  // and an empty name.
  for (const std::string& path : {out("missing/trace.txt"), work.path().string(), std::string()}) {
    test::ProgramResult r = run({"--trace", path, "--dump-state", out("d.json")});
    EXPECT_EQ(r.exitCode, 2) << path << ": " << r.output;
    EXPECT_NE(r.output.find("trace"), std::string::npos) << r.output;
    // The dump is asked for so that its absence shows the run did not start. No round may create
    // it, so one file name serves all three.
    EXPECT_FALSE(std::filesystem::exists(work.real("d.json"))) << path << ": the run started";
  }
}

}  // namespace
}  // namespace qm
