// --load-state, --save-state and --save-state-at through the built programs:
// what a changed game, another game, a newer or damaged file and a run that
// ends too soon make of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

using test::readText;
using test::runProgramToEnd;
using test::writeText;

class SaveStateOption : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeMinimalGame(game, "rem the game's script\r\n");
    const test::ProgramResult r = run(game, {"--frames", "20", "--seed", "5", "--save-state", saved});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  test::ProgramResult run(const test::TempGameDir& folder, std::vector<std::string> args,
                          const std::string& program = "quillmarsh") const {
    std::vector<std::string> all = {"--game-dir", folder.path().string(), "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgramToEnd(all, program);
  }

  test::TempGameDir game;
  test::TempGameDir work;
  const std::string saved = work.real("run.qmstate").string();
};

TEST_F(SaveStateOption, AChangedGameIsToldAndTheRunGoesOn) {
  game.write("script\\mainscr.txt", "rem the author's edit\r\n");
  const test::ProgramResult r = run(game, {"--frames", "40", "--load-state", saved});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("warning: " + saved + ": the game has changed since this state was saved (script\\mainscr.txt)"),
            std::string::npos)
      << r.output;
}

TEST_F(SaveStateOption, AnotherGameANewerFormatAndADamagedFileAreRefusedSayingWhich) {
  test::TempGameDir other;
  test::writeMinimalGame(other, "rem another game\r\n");
  for (const std::string name : {"font\\type02.bmp", "font\\type02.txt", "tiles\\title.bmp", "data\\date\\date.txt",
                                 "tiles\\tiles1.bsp", "tiles\\tiles2.bsp", "tiles\\tiles.pal", "maps\\rpgmap.dat",
                                 "tiles\\charhd01.bsp", "tiles\\charhd02.bsp"}) {
    std::vector<uint8_t> bytes = other.read(name);
    bytes.push_back(0);  // every file of the other game differs
    other.write(name, bytes);
  }
  test::ProgramResult r = run(other, {"--frames", "40", "--load-state", saved});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(saved + ": a saved state of another game"), std::string::npos) << r.output;

  std::string bytes = readText(saved);
  bytes[8] = 9;  // the format number
  const std::string newer = work.real("newer.qmstate").string();
  writeText(newer, bytes);
  r = run(game, {"--frames", "40", "--load-state", newer});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(newer + ": saved in format 9 by version"), std::string::npos) << r.output;

  const std::string fifo = work.real("fifo.qmstate").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  r = run(game, {"--frames", "40", "--load-state", fifo});
  EXPECT_EQ(r.exitCode, 2) << "a FIFO nobody writes is refused, not waited on";
  EXPECT_NE(r.output.find(fifo + ": not a regular file"), std::string::npos) << r.output;

  bytes = readText(saved);
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
  const std::string damaged = work.real("damaged.qmstate").string();
  writeText(damaged, bytes);
  r = run(game, {"--frames", "40", "--load-state", damaged});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(damaged + ": damaged: its checksum does not match"), std::string::npos) << r.output;
}

TEST_F(SaveStateOption, TheEditorLoadsNoStateOfTheGame) {
  const test::ProgramResult r = run(game, {"--frames", "40", "--load-state", saved}, "quillmarsh-editor");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("saved by a program of other developer settings (the game)"), std::string::npos) << r.output;
}

TEST_F(SaveStateOption, APassTheRunNeverEndsIsToldAndFailsTheRun) {
  const std::string late = work.real("late.qmstate").string();
  const test::ProgramResult r = run(game, {"--frames", "30", "--save-state-at", "500", late});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find(late + ": not written: the run did not reach the end of pass 500"), std::string::npos)
      << r.output;
  EXPECT_FALSE(std::filesystem::exists(late));
  const test::ProgramResult bad = run(game, {"--frames", "30", "--save-state-at", "-3", late});
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

}  // namespace
}  // namespace qm
