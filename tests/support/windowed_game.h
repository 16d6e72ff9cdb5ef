#pragma once
// A game in a real window under a virtual X server, driven with xdotool:
// the fixture of every windowed test. Windowed runs always get a temporary
// screenshot folder and no error box, so nothing waits for a person.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_game.h"
#include "support/virtual_display.h"

namespace qm::test {

class WindowedGame : public ::testing::Test {
 protected:
  // Skips without Xvfb or xdotool; the game folder is left to the test.
  void SetUp() override;

  // The display's, and a data folder of the test's own for the automatic save a windowed game leaves.
  std::map<std::string, std::string> env() const {
    std::map<std::string, std::string> e = display->env();
    e["XDG_DATA_HOME"] = dataHome.path().string();
    return e;
  }
  // The game (or `program`) in a window of scale 1, with `args` after the
  // fixed ones (a --screenshot-dir among them replaces the fixture's).
  std::unique_ptr<ChildProcess> startGame(const std::vector<std::string>& args,
                                          const std::string& program = "quillmarsh") const;
  // Runs xdotool with these words; true when it succeeded.
  bool xdotool(const std::vector<std::string>& words) const;
  // Focuses the window of this process (found by its title), waiting for it to appear.
  bool focus(const ChildProcess& run, const std::string& title = "Quillmarsh") const;
  // Held for `time`, across several passes of the game.
  bool hold(const std::string& key, std::chrono::milliseconds time) const;
  // Waits until the display takes a new client again: a server resumed after
  // a stop turns new clients away until it has taken those that queued up.
  bool displayAnswers(std::chrono::milliseconds limit) const;
  // Waits until the process's window title holds `text`.
  bool waitForTitle(const ChildProcess& run, const std::string& text) const;
  // The window id of the process's window.
  std::string windowOf(const ChildProcess& run, const std::string& title = "Quillmarsh") const;
  std::string out(const std::string& name) const { return work.real(name).string(); }

  TempGameDir game;
  TempGameDir work;
  TempGameDir shots;  // --screenshot-dir
  TempGameDir dataHome;  // XDG_DATA_HOME
  std::unique_ptr<VirtualDisplay> display;
};

}  // namespace qm::test
