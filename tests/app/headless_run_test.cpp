// Whole runs of the built program: exit codes, run limits, recordings and
// their replays, dumps and screenshots.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/program_version.h"
#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using Json = nlohmann::json;
using test::readText;
using test::runProgramToEnd;
using test::writeText;

// Each test gets two temporary folders of its own: game, which SetUp fills with a minimal game,
// and work, which takes the key files and what the program writes. A test may therefore delete
// game files freely.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override { test::writeMinimalGame(game); }

  std::string out(const std::string& name) const { return work.real(name).string(); }
  std::string keys(const std::string& name, const std::string& text) const {
    writeText(work.real(name), text);
    return out(name);
  }
  // The shared options come first and args after them. A test that wants another game folder, or
  // none, calls runProgramToEnd itself.
  test::ProgramResult run(std::vector<std::string> args, const std::string& program = "quillmarsh") const {
    std::vector<std::string> all = {"--game-dir", game.path().string(), "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgramToEnd(all, program);
  }
  Json dump(const std::string& name) const { return Json::parse(readText(work.real(name))); }

  test::TempGameDir game;
  test::TempGameDir work;
};

// A walk with a few turns, a pause and Esc.
const char* kWalk =
    "0 down right\n"
    "300 up right\n"
    "310 down down\n"
    "500.5 up down\n"
    "520 down left\n"
    "521 down up\n"
    "700 up left\n"
    "700 up up\n"
    "900 down esc\n";

// Esc goes down at 900 ms and the end may lie up to one frame later (1000 / 70, about 14.3 ms),
// with 1 ms to spare: below about 915.3 ms. The walk never releases Esc, so its scan code 1 is
// still there at the end.
TEST_F(HeadlessRun, EscEndsWithZeroAndTheDump) {
  test::ProgramResult r = run({"--keys", keys("k.txt", kWalk), "--dump-state", out("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = dump("d.json");
  EXPECT_EQ(d["exit"], "esc");
  EXPECT_FALSE(d.contains("error"));
  EXPECT_GE(d["virtualMs"].get<double>(), 900);
  EXPECT_LT(d["virtualMs"].get<double>(), 900 + 1000.0 / 70 + 1);
  EXPECT_EQ(d["state"]["scanCode"], 1);
}

// Each case gets --dump-state as well: as no dump appears, the program gave up before the run
// began, unlike a failed run, which exits with 1 and still dumps.
TEST_F(HeadlessRun, BadOptionsExitWithTwoBeforeStarting) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "0"},        {"--frames", "-3"},      {"--frames", "many"},    {"--until-ms", "nan"},
      {"--until-ms", "-1"},     {"--seed", "-1"},        {"--scale", "0"},        {"--no-such-option"},
      {"--keys", out("none")},  {"--frames", "1", "--record", out("no/folder/r.txt")}};
  // A copy, since the options are added to it. They also give the one-word case an args[1] for the
  // message.
  for (std::vector<std::string> args : cases) {
    args.insert(args.end(), {"--dump-state", out("d.json")});
    test::ProgramResult r = run(args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args[1] << "\n" << r.output;
    EXPECT_FALSE(r.output.empty()) << args[0];
    EXPECT_FALSE(std::filesystem::exists(work.real("d.json"))) << args[0];
  }
  test::ProgramResult missing = runProgramToEnd({"--headless", "--frames", "1", "--game-dir", out("nowhere")});
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
}

TEST_F(HeadlessRun, AMalformedKeysLineNamesFileAndLine) {
  const std::string k = keys("bad.keys", "# walk\n10 down right\n20 dwn right\n900 down esc\n");
  test::ProgramResult r = run({"--keys", k, "--dump-state", out("d.json")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(k + ":3: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"dwn\""), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(work.real("d.json")));
}

// A run needs a limit or a press of Esc among its keys. No events, a key other than Esc and a mere
// release of Esc are each turned down, and so is a run without options.
TEST_F(HeadlessRun, AnEndlessRunIsRefused) {
  for (const char* text : {"", "10 down right\n", "10 up esc\n"}) {
    test::ProgramResult r = run({"--keys", keys("k.txt", text)});
    EXPECT_EQ(r.exitCode, 2) << text;
    EXPECT_NE(r.output.find("never end"), std::string::npos) << r.output;
  }
  EXPECT_EQ(run({}).exitCode, 2);
  EXPECT_EQ(run({"--keys", keys("k.txt", "10 down esc\n")}).exitCode, 0);
  EXPECT_EQ(run({"--until-ms", "50"}).exitCode, 0);
}

// This key file has its press of Esc and so passes the check for endless runs; the failure comes
// only after more than 60,000 ms of virtual time.
TEST_F(HeadlessRun, AStuckRunEndsWithAnErrorAndStillDumps) {
  // Esc pressed and released at once: the port holds its break code, so
  // nothing ends the run.
  test::ProgramResult r = run({"--keys", keys("k.txt", "0 down esc\n0 up esc\n"), "--dump-state", out("d.json"),
                               "--screenshot", out("s.png")});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("quillmarsh: stuck at"), std::string::npos) << r.output;
  Json d = dump("d.json");
  EXPECT_EQ(d["exit"], "error");
  EXPECT_NE(d["error"].get<std::string>().find("stuck at"), std::string::npos);
  EXPECT_GT(d["virtualMs"].get<double>(), 60000);
  EXPECT_TRUE(std::filesystem::exists(work.real("s.png")));
}

// The first run shows that the unbroken game works, so the error in the second is owed to the
// deleted map. It comes before the main loop, which is why no pass is counted.
TEST_F(HeadlessRun, AFatalErrorExitsWithOneAndStillDumps) {
  test::ProgramResult whole = run({"--frames", "2", "--dump-state", out("whole.json")});
  ASSERT_EQ(whole.exitCode, 0) << whole.output;
  ASSERT_EQ(dump("whole.json")["tileMap"][0][1][1], 1);  // the fixture map was loaded
  std::filesystem::remove(game.real("maps\\rpgmap.dat"));
  test::ProgramResult r = run({"--frames", "2", "--dump-state", out("d.json")});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("quillmarsh: "), std::string::npos);
  EXPECT_NE(r.output.find("rpgmap.dat"), std::string::npos) << r.output;
  Json d = dump("d.json");
  EXPECT_EQ(d["exit"], "error");
  EXPECT_NE(d["error"].get<std::string>().find("rpgmap.dat"), std::string::npos);
  EXPECT_EQ(d["passes"], 0);
}

// The wait at the title takes the first frame, so 40 frames make 39 passes and 1 frame makes none.
// Time goes on by 1000 / 70 ms a frame: 40 of them are about 571.43 ms.
TEST_F(HeadlessRun, FramesCountTheTitleWaitAndEveryPass) {
  for (uint64_t frames : {1u, 2u, 5u, 40u}) {
    const std::string name = "f" + std::to_string(frames) + ".json";
    test::ProgramResult r = run({"--frames", std::to_string(frames), "--dump-state", out(name)});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Json d = dump(name);
    EXPECT_EQ(d["exit"], "frames");
    EXPECT_EQ(d["frames"], frames);
    EXPECT_EQ(d["passes"], frames - 1);
    EXPECT_DOUBLE_EQ(d["virtualMs"].get<double>(), static_cast<double>(frames) * 1000.0 / 70);
  }
}

TEST_F(HeadlessRun, UntilEndsAtTheFirstSyncPointAtOrAfterIt) {
  test::ProgramResult r = run({"--until-ms", "100", "--dump-state", out("d.json")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  Json d = dump("d.json");
  EXPECT_EQ(d["exit"], "until");
  EXPECT_GE(d["virtualMs"].get<double>(), 100);
  EXPECT_LT(d["virtualMs"].get<double>(), 100 + 1000.0 / 70);
}

// The replay gets no --seed and no limit: both the seed and the closing Esc have to come from the
// recording. It records itself again, which shows that a replay loses no event and shifts no time.
TEST_F(HeadlessRun, ARecordingReplaysToTheSameRun) {
  test::ProgramResult first = run({"--keys", keys("k.txt", kWalk), "--record", out("r1.txt"), "--dump-state",
                                   out("d1.json"), "--screenshot", out("s1.png")});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string recording = readText(work.real("r1.txt"));
  EXPECT_NE(recording.find("\nseed "), std::string::npos) << recording;
  EXPECT_NE(recording.find(" down esc\n"), std::string::npos) << recording;
  test::ProgramResult again = run({"--keys", out("r1.txt"), "--record", out("r2.txt"), "--dump-state",
                                   out("d2.json"), "--screenshot", out("s2.png")});
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(readText(work.real("d1.json")), readText(work.real("d2.json")));
  EXPECT_EQ(readText(work.real("s1.png")), readText(work.real("s2.png")));
  EXPECT_EQ(readText(work.real("r2.txt")), recording);
}

TEST_F(HeadlessRun, ARecordingCutMidLineReplaysUpToItsLastWholeLine) {
  ASSERT_EQ(run({"--keys", keys("k.txt", kWalk), "--record", out("r.txt")}).exitCode, 0);
  const std::string recording = readText(work.real("r.txt"));
  const size_t down = recording.find(" down down\n");
  ASSERT_NE(down, std::string::npos) << recording;
  // down is the blank before the event's words, and the last newline before it ends the previous
  // line; whole therefore stops right before the cut event.
  const size_t line = recording.rfind('\n', down) + 1;
  const std::string whole = recording.substr(0, line);
  writeText(work.real("whole.txt"), whole);
  writeText(work.real("cut.txt"), recording.substr(0, down + 3));  // "T do"
  // Without --until-ms both runs would be refused as endless, since the cut takes away the Esc at
  // 900 ms.
  const test::ProgramResult wholeRun = run({"--keys", out("whole.txt"), "--until-ms", "1000", "--dump-state", out("d1.json")});
  ASSERT_EQ(wholeRun.exitCode, 0) << wholeRun.output;
  const test::ProgramResult cutRun = run({"--keys", out("cut.txt"), "--until-ms", "1000", "--dump-state", out("d2.json")});
  ASSERT_EQ(cutRun.exitCode, 0) << cutRun.output;
  const size_t lineNumber = static_cast<size_t>(std::count(whole.begin(), whole.end(), '\n')) + 1;
  EXPECT_NE(cutRun.output.find("quillmarsh: warning: " + out("cut.txt") + ":" + std::to_string(lineNumber) +
                               ": the recording ends in a cut line, left out\n"),
            std::string::npos)
      << cutRun.output;
  EXPECT_EQ(readText(work.real("d1.json")), readText(work.real("d2.json")));
}

TEST_F(HeadlessRun, SameKeysAndSeedGiveIdenticalFiles) {
  const std::string k = keys("k.txt", kWalk);
  for (const char* n : {"1", "2"}) {
    test::ProgramResult r = run({"--keys", k, "--seed", "12345", "--dump-state", out(std::string("d") + n),
                                 "--screenshot", out(std::string("s") + n)});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  const std::string d1 = readText(work.real("d1"));
  // Two empty files would be equal as well.
  ASSERT_FALSE(d1.empty());
  EXPECT_EQ(d1, readText(work.real("d2")));
  EXPECT_EQ(readText(work.real("s1")), readText(work.real("s2")));
}

// The first run shows that the seed line is read at all; only then does the 9 of the second show
// that the option wins.
TEST_F(HeadlessRun, TheSeedOptionWinsOverTheSeedLine) {
  const std::string k = keys("k.txt", "seed 5\n0 down esc\n");
  ASSERT_EQ(run({"--keys", k, "--dump-state", out("a.json")}).exitCode, 0);
  ASSERT_EQ(run({"--keys", k, "--seed", "9", "--dump-state", out("b.json")}).exitCode, 0);
  EXPECT_EQ(dump("a.json")["seed"], 5);
  EXPECT_EQ(dump("b.json")["seed"], 9);
}

TEST_F(HeadlessRun, TheScreenshotIsA320By200RgbPng) {
  ASSERT_EQ(run({"--frames", "3", "--screenshot", out("s.png")}).exitCode, 0);
  const std::string png = readText(work.real("s.png"));
  // The signature (8 bytes) and the whole IHDR chunk (4 + 4 + 13 + 4) make 33, so the offsets read
  // below exist.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // The length 8 is given because the text holds zero bytes, at the first of which it would
  // otherwise end.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xC8", 8));  // 320 x 200
  EXPECT_EQ(png[24], 8);   // bits per component
  EXPECT_EQ(png[25], 2);   // RGB
}

// No limit and no keys are given, which quillmarsh refuses; the converter accepts it, as its work
// has an end.
TEST_F(HeadlessRun, TheConverterEndsByItself) {
  test::ProgramResult r = run({"--dump-state", out("d.json")}, "quillmarsh-convert");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(dump("d.json")["exit"], "converted");
  EXPECT_EQ(dump("d.json")["state"]["convertTilesAtStart"], 1);
}

// Neither option needs a game folder, so run() is left out. The version output is compared whole,
// while the help text only has to name the options.
TEST_F(HeadlessRun, VersionAndHelp) {
  test::ProgramResult v = runProgramToEnd({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.output, "quillmarsh " + programVersion() + "\n");
  test::ProgramResult h = runProgramToEnd({"--help"}, "quillmarsh-editor");
  EXPECT_EQ(h.exitCode, 0);
  for (const char* option : {"--game-dir", "--headless", "--keys", "--record", "--seed", "--frames", "--until-ms",
                             "--dump-state", "--screenshot", "--scale", "--fullscreen", "--version"})
    EXPECT_NE(h.output.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace qm
