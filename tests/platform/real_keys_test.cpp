// Real keys through the platform base, as every windowed platform delivers
// them: a tap shorter than a pass reaches readScanCode, and a recording of
// what was delivered replays headless to the same bytes at the same sync
// points.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/run_context.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// Key events that "arrive" before given sync points, as a window's would.
class ScriptedKeysPlatform : public Platform {
 public:
  using Platform::Platform;
  std::map<int, std::function<void(RealKeyQueue&)>> beforeSync;

 protected:
  void pumpEvents() override {
    if (auto it = beforeSync.find(syncs_++); it != beforeSync.end()) it->second(realKeys());
  }

 private:
  int syncs_ = 0;
};

struct Seen {
  double ms;
  uint8_t byte;
  bool operator==(const Seen&) const = default;
};

// Passes of a main loop: a retrace wait, then one read of the port.
std::vector<int16_t> runPasses(Platform& p, int passes, std::vector<Seen>* delivered) {
  auto g = std::make_unique<Game>();
  g->run.platform = &p;
  if (delivered) p.setDeliveryObserver([&](double ms, uint8_t b) { delivered->push_back({ms, b}); });
  installKeyboardHandler(*g);
  std::vector<int16_t> codes;
  for (int i = 0; i < passes; ++i) {
    p.waitForRetrace();
    readScanCode(*g);
    codes.push_back(g->scanCode);
  }
  p.setDeliveryObserver(nullptr);
  return codes;
}

TEST(RealKeys, ATapBetweenTwoReadsIsReadAndItsRecordingReplaysTheSame) {
  test::TempGameDir dir;
  ScriptedKeysPlatform window(GameFiles(dir.path()), 1);
  window.beforeSync[2] = [](RealKeyQueue& q) {
    q.press(29);  // Ctrl down and up within one pass
    q.release(29);
    q.press(1);
    q.release(1);
  };
  std::vector<Seen> delivered;
  const std::vector<int16_t> codes = runPasses(window, 5, &delivered);
  EXPECT_EQ(codes, (std::vector<int16_t>{0, 29, 1, 0x81, 0x81}));

  HeadlessPlatform replay(GameFiles(dir.path()), 1);
  std::vector<TimedKey> keys;
  for (const Seen& s : delivered) keys.push_back({s.ms, s.byte});
  replay.queueKeys(keys);
  std::vector<Seen> replayed;
  EXPECT_EQ(runPasses(replay, 5, &replayed), codes);
  EXPECT_EQ(replayed, delivered);
}

TEST(RealKeys, KeysFileBytesKeepTheirExactTimingHeadless) {
  test::TempGameDir dir;
  HeadlessPlatform p(GameFiles(dir.path()), 1);
  p.queueKeys({{10, 29}, {11, 0x9D}});  // both reached at the first retrace wait
  EXPECT_EQ(runPasses(p, 2, nullptr), (std::vector<int16_t>{0x9D, 0x9D})) << "only the break code is read";
}

}  // namespace
}  // namespace qm
