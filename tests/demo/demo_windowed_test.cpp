// The demo game in a real window under a virtual X server: the opening is
// read and closed, the status screen opened and left, Ash walks to Wren
// and talks to her, and F12 takes a picture that must show the text box.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "support/child_process.h"
#include "support/temp_game.h"
#include "support/virtual_display.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::vector<uint8_t> readRgb(const fs::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = int(image.width);
  height = int(image.height);
  return pixels;
}

class DemoWindowed : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    fs::copy(fs::path(QM_SOURCE_DIR) / "game", game.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    display = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display->name().empty()) << display->log();
  }
  std::map<std::string, std::string> env() const { return display->env(); }
  bool xdotool(const std::vector<std::string>& words) const {
    std::vector<std::string> argv = {"/usr/bin/env", "xdotool"};
    argv.insert(argv.end(), words.begin(), words.end());
    ChildProcess tool(argv, env());
    const std::optional<int> code = tool.wait(20s);
    EXPECT_EQ(code, 0) << "xdotool " << words.front() << ": " << tool.output();
    return code == 0;
  }
  // Held across several passes, so the game's once-a-pass port read sees it.
  bool press(const std::string& key, std::chrono::milliseconds held = 150ms) const {
    if (!xdotool({"keydown", key})) return false;
    std::this_thread::sleep_for(held);
    return xdotool({"keyup", key});
  }

  TempGameDir game;
  TempGameDir work;
  std::unique_ptr<VirtualDisplay> display;
};

TEST_F(DemoWindowed, TalkingToWrenShowsTheTextBoxInTheScreenshot) {
  const std::string dump = work.real("end.json").string();
  ChildProcess run({builtProgram(), "--game-dir", game.path().string(), "--scale", "1", "--seed", "7",
                    "--dump-state", dump},
                   env());
  ASSERT_TRUE(xdotool({"search", "--sync", "--pid", std::to_string(run.pid()), "--name", "Quillmarsh",
                       "windowfocus", "--sync"}));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(press("Down", 1500ms));  // scroll the opening to its end
  ASSERT_TRUE(press("ctrl"));          // and close it
  ASSERT_TRUE(press("alt"));           // the status screen
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(press("Escape", 200ms));  // back to the village, the game goes on
  // Along the road until Wren is in the way; held long enough for a slow machine.
  ASSERT_TRUE(press("Right", 6000ms));
  ASSERT_TRUE(press("ctrl"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(press("F12"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(press("Escape", 200ms));
  const std::optional<int> code = run.wait(30s);
  ASSERT_EQ(code, 0) << run.output();

  fs::path shot;
  for (const auto& e : fs::directory_iterator(game.path()))
    if (e.path().extension() == ".png") shot = e.path();
  ASSERT_FALSE(shot.empty()) << "F12 wrote no picture";
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = readRgb(shot, width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  auto at = [&](int x, int y) {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  // The box's top band (yellow, row 146) and its dark background beside the text.
  for (int x : {40, 160, 280}) EXPECT_EQ(at(x, 146), (Rgb{251, 243, 52})) << "x " << x;
  for (int y : {160, 175, 190}) EXPECT_EQ(at(27, y), (Rgb{32, 32, 52})) << "y " << y;
  EXPECT_NE(at(160, 100), (Rgb{32, 32, 52})) << "the box stays in the lower part";

  const std::string state = readText(dump);
  EXPECT_NE(state.find("\"textBoxOpen\":1"), std::string::npos);
  EXPECT_NE(state.find("Ash, there you are!"), std::string::npos) << "Wren's text is in the box";
}

}  // namespace
}  // namespace qm::test
