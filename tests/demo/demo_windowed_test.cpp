// The demo game in a real window under a virtual X server, in fast-forward:
// the opening is read and closed, the status screen opened and left (plain
// taps), Ash walks to Wren and talks to her with a tap, and F12 takes a
// picture that must show the text box.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "support/child_process.h"
#include "support/temp_game.h"
#include "support/windowed_game.h"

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

class DemoWindowed : public WindowedGame {
 protected:
  void SetUp() override {
    WindowedGame::SetUp();
    if (IsSkipped()) return;
    fs::copy(fs::path(QM_SOURCE_DIR) / "game", game.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // Held across several passes, so the game's once-a-pass port read sees it.
  bool press(const std::string& key, std::chrono::milliseconds held = 100ms) const { return hold(key, held); }
  std::vector<fs::path> screenshots() const {
    std::vector<fs::path> all;
    for (const auto& e : fs::directory_iterator(shots.path())) all.push_back(e.path());
    // quillmarsh-DATE-TIME-N.png, in the order of N
    auto number = [](const fs::path& p) { return std::stoi(p.stem().string().substr(p.stem().string().rfind('-') + 1)); };
    std::sort(all.begin(), all.end(), [&](const fs::path& a, const fs::path& b) { return number(a) < number(b); });
    return all;
  }
};

TEST_F(DemoWindowed, TalkingToWrenShowsTheTextBoxInTheScreenshot) {
  const std::string dump = work.real("end.json").string();
  auto run = startGame({"--seed", "7", "--dump-state", dump});
  ASSERT_TRUE(focus(*run));
  // Fast-forward: the game runs four times as fast; the keys are still typed.
  ASSERT_TRUE(xdotool({"key", "F10"}));
  ASSERT_TRUE(waitForTitle(*run, "fast-forward"));
  ASSERT_TRUE(press("Down", 400ms));  // scroll the opening to its end
  ASSERT_TRUE(xdotool({"key", "ctrl"}));  // and close it: a plain tap
  ASSERT_TRUE(xdotool({"key", "alt"}));   // the status screen
  std::this_thread::sleep_for(150ms);
  ASSERT_TRUE(xdotool({"key", "Escape"}));  // back to the village, the game goes on
  // Along the road until Wren is in the way; held long enough for a slow machine.
  ASSERT_TRUE(press("Right", 1500ms));
  ASSERT_TRUE(xdotool({"key", "ctrl"}));
  std::this_thread::sleep_for(150ms);
  ASSERT_TRUE(xdotool({"key", "F12"}));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  const std::optional<int> code = run->wait(30s);
  ASSERT_EQ(code, 0) << run->output();

  const std::vector<fs::path> written = screenshots();
  ASSERT_EQ(written.size(), 1u) << "F12 wrote a picture";
  for (const fs::path& shot : written) {
    SCOPED_TRACE(shot.filename().string());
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
  }

  const std::string state = readText(dump);
  EXPECT_NE(state.find("\"textBoxOpen\":1"), std::string::npos);
  EXPECT_NE(state.find("Ash, there you are!"), std::string::npos) << "Wren's text is in the box";
}

}  // namespace
}  // namespace qm::test
