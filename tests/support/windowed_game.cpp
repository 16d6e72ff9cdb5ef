/*
 * Runs the game on a virtual X server and acts on its window through xdotool, each call a child
 * process of its own. SetUp must have started the display first, because env() reads its name and
 * every program here is started with env(). A test then usually keeps the child that startGame
 * returns and hands it to the methods that search for its window.
 */
#include "support/windowed_game.h"

#include <algorithm>
#include <thread>

namespace qm::test {

using namespace std::chrono_literals;

void WindowedGame::SetUp() {
  if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  display = std::make_unique<VirtualDisplay>();
  // A fatal failure in SetUp keeps the test body from running without a display.
  ASSERT_FALSE(display->name().empty()) << display->log();
}

std::unique_ptr<ChildProcess> WindowedGame::startGame(const std::vector<std::string>& args,
                                                      const std::string& program) const {
  std::vector<std::string> argv = {builtProgram(program), "--game-dir", game.path().string(), "--scale", "1",
                                   "--no-error-box"};
  // Whole arguments are compared, so the fixture's folder gives way only when the option stands as
  // a word of its own.
  if (std::find(args.begin(), args.end(), "--screenshot-dir") == args.end())
    argv.insert(argv.end(), {"--screenshot-dir", shots.path().string()});
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<ChildProcess>(argv, env());
}

bool WindowedGame::xdotool(const std::vector<std::string>& words) const {
  std::vector<std::string> argv = {"/usr/bin/env", "xdotool"};
  argv.insert(argv.end(), words.begin(), words.end());
  ChildProcess tool(argv, env());
  std::optional<int> code = tool.wait(20s);
  // An empty optional is unequal to 0 as well, so a tool that gave no exit code also counts as
  // failed.
  EXPECT_EQ(code, 0) << "xdotool " << words.front() << ": " << tool.output();
  return code == 0;
}

// Starts the tool directly, since xdotool() would record a test failure for each refused try. The
// deadline is checked only after a try, so there is at least one, and a try begun just before the
// deadline may itself wait for the whole limit: with 5 s, nearly 10 s in all.
bool WindowedGame::displayAnswers(std::chrono::milliseconds limit) const {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  for (;;) {
    ChildProcess tool({"/usr/bin/env", "xdotool", "getmouselocation"}, env());
    if (tool.wait(limit) == 0) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(100ms);
  }
}

bool WindowedGame::focus(const ChildProcess& run, const std::string& title) const {
  return xdotool({"search", "--sync", "--pid", std::to_string(run.pid()), "--name", title, "windowfocus", "--sync"});
}

bool WindowedGame::hold(const std::string& key, std::chrono::milliseconds time) const {
  // The key is released only if the press succeeded; both calls must succeed for true.
  if (!xdotool({"keydown", key})) return false;
  std::this_thread::sleep_for(time);
  return xdotool({"keyup", key});
}

bool WindowedGame::waitForTitle(const ChildProcess& run, const std::string& text) const {
  // With --all the process id and the title must both match, so a window of this process that
  // still has another title does not end the wait.
  return xdotool({"search", "--sync", "--all", "--pid", std::to_string(run.pid()), "--name", text});
}

std::string WindowedGame::windowOf(const ChildProcess& run, const std::string& title) const {
  ChildProcess tool({"/usr/bin/env", "xdotool", "search", "--sync", "--pid", std::to_string(run.pid()), "--name", title},
                    env());
  if (tool.wait(20s) != 0) return "";
  std::string id = tool.output();
  // The search prints one id per line and the first is kept. Without a line break find gives npos,
  // and substr then keeps the whole text.
  id = id.substr(0, id.find('\n'));
  return id;
}

}  // namespace qm::test
