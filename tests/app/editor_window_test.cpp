// The editor in a real window under a virtual X server: the title names the
// cell under the player, F5 held says it saved once and rings the bell, and
// a save that fails says so in the title while the editor goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/virtual_display.h"
#include "support/temp_game.h"
#include "support/windowed_game.h"

namespace qm {
namespace {

TEST(EditorWindow, TitleShowsTheCellAndF5HeldSaysSavedOnce) {
  if (!test::onPath("Xvfb") || !test::onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  test::VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << display.log();
  test::TempGameDir game;
  test::writeMinimalGame(game);
  const std::string editor = (std::filesystem::path(QM_BINARY_DIR) / "quillmarsh-editor").string();
  const std::string script =
      "\"$EDITOR\" --game-dir \"$GAME\" --scale 1 --no-error-box 2>\"$GAME/editor.err\" & pid=$!\n"
      "wid=$(timeout 30 xdotool search --sync --name 'Quillmarsh editor') || { kill $pid; exit 3; }\n"
      "xdotool getwindowname $wid\n"
      "xdotool windowfocus --sync $wid\n"
      "xdotool keydown F5; sleep 0.3; xdotool keyup F5; sleep 0.2\n"
      // Esc again while the editor still runs: a busy machine may lose a key, and the test must not hang.
      "for i in $(seq 20); do kill -0 $pid 2>/dev/null || break\n"
      "  xdotool keydown Escape; sleep 0.1; xdotool keyup Escape; sleep 0.5; done\n"
      "kill -0 $pid 2>/dev/null && { kill $pid; exit 4; }\n"
      "wait $pid\n";
  std::map<std::string, std::string> env = display.env();
  env["EDITOR"] = editor;
  env["GAME"] = game.path().string();
  // SDL's disk driver writes what it plays to a file: the bell's tone.
  env["SDL_AUDIODRIVER"] = "disk";
  env["SDL_DISKAUDIOFILE"] = game.real("bell.raw").string();
  test::ToolRun run = test::runTool("/bin/sh", {"-c", script}, env);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The player starts where the start values put it; the minimal map has tile 1 on layer 0 and no wall there.
  EXPECT_NE(run.out.find("Quillmarsh editor - cell ("), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(") layers 1 255 255 0 - selectedTile 0"), std::string::npos) << run.out;
  const std::vector<uint8_t> said = game.read("editor.err");
  EXPECT_EQ(std::string(said.begin(), said.end()), "saved maps\\rpgmap.dat\n");
  // At least 0.1 s of a square wave at 22,050 samples a second, both halves.
  const std::vector<uint8_t> raw = game.read("bell.raw");
  std::vector<int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  const auto high = std::count(samples.begin(), samples.end(), int16_t{6000});
  const auto low = std::count(samples.begin(), samples.end(), int16_t{-6000});
  EXPECT_GE(high + low, 2205) << raw.size() << " bytes played";
  EXPECT_NEAR(double(high), double(low), 0.1 * double(high + low));
}

class EditorWindowSave : public test::WindowedGame {};

TEST_F(EditorWindowSave, AFailedSaveIsToldInTheTitleAndTheEditorGoesOn) {
  test::writeMinimalGame(game);
  const std::filesystem::path map = game.real("maps\\rpgmap.dat");
  const std::vector<uint8_t> before = game.read("maps\\rpgmap.dat");
  ASSERT_EQ(::chmod(map.c_str(), 0444), 0);
  auto run = startGame({}, "quillmarsh-editor");
  ASSERT_TRUE(focus(*run, "Quillmarsh editor"));
  ASSERT_TRUE(xdotool({"key", "F5"}));
  ASSERT_TRUE(waitForTitle(*run, "selectedTile 0 - save failed"));
  ASSERT_TRUE(run->running()) << run->output();
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_EQ(run->wait(std::chrono::seconds(30)), 0) << run->output();
  EXPECT_NE(run->output().find("save failed: file access error: maps\\rpgmap.dat (write-protected file refused)\n"),
            std::string::npos)
      << run->output();
  EXPECT_EQ(game.read("maps\\rpgmap.dat"), before);
}

}  // namespace
}  // namespace qm
