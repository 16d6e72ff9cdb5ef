// The demo walkthrough saved at passes along the story, each state loaded
// into a fresh program and played on with the walkthrough's whole keys file,
// ends with the unbroken run's state dump, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/save_files.h"
#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Plays the demo headless in the real program on a private copy of the game folder, saving states
// on the way, then starts new processes from those states and compares the files they write with
// the unbroken run's. The fixture supplies the game copy, the keys file and a work folder, so a
// test only adds options through play. The unbroken play has to come first, because the later
// steps read the saves, dump and trace it leaves. Some saves are also loaded inside the test, to
// choose them by content or check their pass count.
constexpr uint64_t kEvery = 150;  // passes between two saves of the unbroken run
// 27 * 150 = 4,050, so the last save falls about ten passes before the end; keep the product below
// the walkthrough's pass count.
constexpr uint64_t kSaves = 27;   // the walkthrough takes about 4,060 passes

class DemoSaveStates : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(QM_SOURCE_DIR) / "game", game.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Each call is a new process, so nothing carries over from one play to the next except the files
  // in the two folders.
  ProgramResult play(std::vector<std::string> args) const {
    std::vector<std::string> all = {"--headless", "--game-dir", game.path().string(), "--keys", keys};
    all.insert(all.end(), args.begin(), args.end());
    return runProgramToEnd(all, "quillmarsh", std::chrono::seconds(120));
  }
  std::string out(const std::string& name) const { return work.real(name).string(); }
  std::string saveAt(uint64_t pass) const { return out("at" + std::to_string(pass) + ".qmstate"); }

  TempGameDir game;
  TempGameDir work;
  const std::string keys = (fs::path(QM_SOURCE_DIR) / "tests" / "demo" / "walkthrough.keys").string();
};

TEST_F(DemoSaveStates, ContinuedFromAnySaveTheWalkthroughEndsAsTheUnbrokenRun) {
  std::vector<std::string> args = {"--until-ms", "60000", "--dump-state", out("unbroken.json"), "--trace",
                                   out("unbroken.trace")};
  for (uint64_t k = 1; k <= kSaves; ++k) {
    args.insert(args.end(), {"--save-state-at", std::to_string(k * kEvery), saveAt(k * kEvery)});
  }
  const ProgramResult unbroken = play(args);
  ASSERT_EQ(unbroken.exitCode, 0) << unbroken.output;

  // The states worth continuing from: the first, one with a text box open,
  // one after the inn's cut-scene with its text box open, and the last.
  std::vector<uint64_t> chosen = {kEvery};
  // 0 means "not found yet", which no save can be mistaken for since the first is at pass 150. The
  // first match is kept.
  uint64_t textBox = 0, afterCutScene = 0;
  for (uint64_t k = 1; k <= kSaves; ++k) {
    const SavedRun run = loadSaveFile(saveAt(k * kEvery));
    ASSERT_EQ(run.state->run.passesCompleted, k * kEvery);
    if (run.state->textBoxOpen == 1 && !textBox) textBox = k * kEvery;
    if (run.state->textBoxOpen == 1 && run.state->lokal[2] == 5 && !afterCutScene) afterCutScene = k * kEvery;
  }
  ASSERT_NE(textBox, 0u) << "no save with a text box open";
  ASSERT_NE(afterCutScene, 0u) << "no save after the cut-scene with its text box open";
  chosen.insert(chosen.end(), {textBox, afterCutScene, kSaves * kEvery});

  const std::string expected = readText(out("unbroken.json"));
  for (uint64_t pass : chosen) {
    const std::string dump = out("from" + std::to_string(pass) + ".json");
    const std::string again = out("again" + std::to_string(pass) + ".qmstate");
    const std::string trace = out("from" + std::to_string(pass) + ".trace");
    // Saving at the very pass that was loaded writes the state back before any further pass, so
    // the new file must equal the one it came from.
    const ProgramResult resumed = play({"--until-ms", "60000", "--load-state", saveAt(pass), "--dump-state", dump,
                                        "--save-state-at", std::to_string(pass), again, "--trace", trace});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_TRUE(readText(dump) == expected) << "continued from pass " << pass << ", the end differs";
    // A resumed trace holds only the changes made after the load, so it must be the end of the
    // unbroken one: with 1,000 and 300 bytes, the comparison starts at 700. The size test comes
    // first because the unsigned subtraction would wrap.
    const std::string unbrokenTrace = readText(out("unbroken.trace")), tail = readText(trace);
    EXPECT_TRUE(unbrokenTrace.size() >= tail.size() &&
                unbrokenTrace.compare(unbrokenTrace.size() - tail.size(), tail.size(), tail) == 0)
        << "continued from pass " << pass << ", the scripts did not change what they changed after it";
    EXPECT_TRUE(readText(again) == readText(saveAt(pass))) << "saved again at pass " << pass << ", the file differs";
  }
}

TEST_F(DemoSaveStates, FramesAndTheRunsEndStateCountFromTheStartOfTheGame) {
  const ProgramResult unbroken = play({"--frames", "2000", "--dump-state", out("unbroken.json"), "--save-state-at",
                                       "900", saveAt(900), "--save-state", out("end.qmstate")});
  ASSERT_EQ(unbroken.exitCode, 0) << unbroken.output;
  // The same limit of 2000 is given although 900 passes are already done; were it counted from the
  // load, this run would end later than the unbroken one.
  const ProgramResult resumed =
      play({"--frames", "2000", "--load-state", saveAt(900), "--dump-state", out("resumed.json"), "--save-state",
            out("resumed-end.qmstate")});
  ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
  EXPECT_TRUE(readText(out("resumed.json")) == readText(out("unbroken.json")));
  EXPECT_TRUE(readText(out("resumed-end.qmstate")) == readText(out("end.qmstate")))
      << "the state of the last pass boundary, saved when the run ends";
  const SavedRun end = loadSaveFile(out("end.qmstate"));
  EXPECT_LT(end.state->run.passesCompleted, 2000u);
  EXPECT_GT(end.state->run.passesCompleted, 900u);
}

}  // namespace
}  // namespace qm::test
