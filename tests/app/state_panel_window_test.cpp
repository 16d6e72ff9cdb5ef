// The state panel in a real window under a virtual X server: grabbed from
// the display it shows over the picture, F9 hides and shows it and never
// reaches the game, and F12 and --screenshot stay the game's own picture.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "support/windowed_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  // Pixels of this colour inside [x0, x1) x [y0, y1).
  int count(int r, int g, int b, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < std::min(y1, height); ++y)
      for (int x = x0; x < std::min(x1, width); ++x) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        n += rgb[i] == r && rgb[i + 1] == g && rgb[i + 2] == b;
      }
    return n;
  }
  int paper(int x0 = 0, int y0 = 0, int x1 = 1 << 20, int y1 = 1 << 20) const { return count(22, 26, 42, x0, y0, x1, y1); }
  int ink(int x0 = 0, int y0 = 0, int x1 = 1 << 20, int y1 = 1 << 20) const { return count(238, 238, 222, x0, y0, x1, y1); }
};

Picture readPng(const fs::path& path) {
  Picture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

class StatePanelWindow : public WindowedGame {
 protected:
  void SetUp() override {
    WindowedGame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!onPath("import")) GTEST_SKIP() << "ImageMagick's import is not installed";
    writeMinimalGame(game);
  }
  // A window of 640 x 480, so that the panel leaves part of the picture free.
  std::unique_ptr<ChildProcess> startLargeGame(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {builtProgram(), "--game-dir", game.path().string(), "--scale", "2", "--seed", "5",
                                     "--no-error-box", "--screenshot-dir", shots.path().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(argv, env());
  }
  // The window's pixels as the display server has them.
  Picture grab(const std::string& window) const {
    const fs::path file = work.real("grab.png");
    fs::remove(file);
    ChildProcess tool({"/usr/bin/env", "import", "-window", window, file.string()}, env());
    EXPECT_EQ(tool.wait(20s), 0) << tool.output();
    return readPng(file);
  }
  // Grabs until `seen` holds, for a few seconds at most.
  template <typename Seen>
  Picture grabUntil(const std::string& window, Seen seen) const {
    Picture p;
    for (int tries = 0; tries < 50; ++tries) {
      p = grab(window);
      if (seen(p)) break;
      std::this_thread::sleep_for(100ms);
    }
    return p;
  }
};

TEST_F(StatePanelWindow, ShowsOverThePictureAndStaysOutOfScreenshotsAndTheGame) {
  auto run = startLargeGame({"--state-panel", "--record", out("rec.txt"), "--screenshot", out("win.png")});
  const std::string window = windowOf(*run);
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(focus(*run));

  // The panel's box in the top left, the picture elsewhere.
  Picture shown = grabUntil(window, [](const Picture& p) { return p.paper() > 0; });
  ASSERT_EQ(shown.width, 640);
  EXPECT_GT(shown.paper(0, 0, 320, 240), 1000);
  EXPECT_GT(shown.ink(0, 0, 320, 240), 100);
  EXPECT_EQ(shown.paper(0, 300, 640, 480) + shown.ink(0, 300, 640, 480), 0) << "the panel reaches the bottom";

  ASSERT_TRUE(xdotool({"key", "F9"}));
  Picture hidden = grabUntil(window, [](const Picture& p) { return p.paper() == 0; });
  EXPECT_EQ(hidden.paper() + hidden.ink(), 0) << "F9 did not hide the panel";
  ASSERT_TRUE(xdotool({"key", "F9"}));
  EXPECT_GT(grabUntil(window, [](const Picture& p) { return p.paper() > 0; }).paper(), 1000)
      << "F9 did not bring it back";

  ASSERT_TRUE(xdotool({"key", "F12"}));
  fs::path shot;
  for (int tries = 0; tries < 50 && shot.empty(); ++tries) {
    for (const auto& e : fs::directory_iterator(shots.path()))
      if (e.path().extension() == ".png") shot = e.path();
    if (shot.empty()) std::this_thread::sleep_for(100ms);
  }
  ASSERT_FALSE(shot.empty()) << "F12 wrote no picture";
  ASSERT_TRUE(hold("Escape", 200ms));
  ASSERT_EQ(run->wait(30s), 0) << run->output();
  const Picture f12 = readPng(shot);
  EXPECT_EQ(f12.width, 320);
  EXPECT_EQ(f12.paper() + f12.ink(), 0) << "the panel is in the F12 picture";

  // The recording has no F9 ("down 67", "up 67") and replays to the same picture.
  const std::string recording = readText(work.real("rec.txt"));
  EXPECT_EQ(recording.find(" 67\n"), std::string::npos) << recording;
  ProgramResult replay = runProgramToEnd(
      {"--game-dir", game.path().string(), "--headless", "--keys", out("rec.txt"), "--screenshot", out("replay.png")});
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_TRUE(readText(work.real("win.png")) == readText(work.real("replay.png")))
      << "--screenshot differs from the replay's";
}

}  // namespace
}  // namespace qm::test
