// The installed demo in a real window under a virtual X server: F12 and
// Esc, and nothing written into the installed tree.
#include <gtest/gtest.h>

#include <thread>

#include "installed_tree.h"
#include "support/child_process.h"
#include "support/virtual_display.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(InstalledWindow, AScreenshotOfTheInstalledDemoIsNeverWrittenIntoIt) {
  ASSERT_TRUE(onPath("Xvfb") && onPath("xdotool")) << "make deps-test installs them";
  TempGameDir root;
  installBuild(root.path(), "game");
  const fs::path game = root.path() / "usr/bin/quillmarsh";
  const auto before = snapshot(root.path());
  PlayerRoom player;
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << display.log();
  std::map<std::string, std::string> env = player.env();
  for (const auto& [k, v] : display.env()) env[k] = v;
  auto xdotool = [&](const std::vector<std::string>& words) {
    std::vector<std::string> argv = {"/usr/bin/env", "xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    ChildProcess tool(argv, env);
    const std::optional<int> code = tool.wait(20s);
    EXPECT_EQ(code, 0) << "xdotool " << words.front() << ": " << tool.output();
    return code == 0;
  };
  // Started from the player's own folder, which holds no game: the demo plays.
  const std::string command =
      "cd '" + player.cwd().string() + "' && exec '" + game.string() + "' --scale 1 --no-error-box";
  ChildProcess run({"/bin/sh", "-c", command}, env);
  ASSERT_TRUE(xdotool({"search", "--sync", "--name", "Quillmarsh", "windowfocus", "--sync"}));
  std::this_thread::sleep_for(500ms);
  for (const char* key : {"F12", "Escape"}) {
    ASSERT_TRUE(xdotool({"keydown", key}));
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(xdotool({"keyup", key}));
  }
  EXPECT_EQ(run.wait(20s), 0) << run.output();
  EXPECT_EQ(changesBetween(before, snapshot(root.path())), "")
      << "the windowed run wrote into the installed tree\n" << run.output();
  // The picture went to the player's pictures folder instead.
  EXPECT_EQ(filesBelow(player.room.path() / "pictures").size(), 1u) << run.output();
}

}  // namespace
}  // namespace qm::test
