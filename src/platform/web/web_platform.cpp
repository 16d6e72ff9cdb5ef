#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "files/png/png_writer.h"
#include "platform/frame_pacer.h"
#include "platform/key_table.h"

// The page's side (page.js beside this file) is Module.qmPage.
// clang-format off
EM_JS(void, qm_page_present, (const uint8_t* rgba), { Module.qmPage.present(HEAPU8.buffer, rgba); });
EM_JS(int, qm_page_paused, (), { return Module.qmPage.paused() ? 1 : 0; });
EM_JS(int, qm_page_next_key, (char* name, int size), {
  const e = Module.qmPage.nextKey();
  if (!e) return 0;
  stringToUTF8(e.code, name, size);
  return e.kind;
});
EM_JS(void, qm_page_download, (const uint8_t* bytes, int size, const char* name), {
  Module.qmPage.download(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name));
});
EM_JS(void, qm_page_error, (const char* message), { Module.qmPage.showError(UTF8ToString(message)); });
EM_JS(void, qm_page_title, (const char* title, int paused), { Module.qmPage.setTitle(UTF8ToString(title), paused); });
EM_JS(void, qm_page_bell, (), { Module.qmPage.bell(); });
EM_JS(void, qm_page_frame_work, (double ms), { Module.qmPage.frameWork(ms); });
EM_JS(void, qm_page_run_ended, (int code), { Module.qmPage.runEnded(code); });
EM_JS(void, qm_page_window_key, (const char* name, int key), { Module.qmPage.windowKey(UTF8ToString(name), key); });
EM_JS(void, qm_page_poll, (), { Module.qmPage.poll(); });
// clang-format on

namespace qm {

namespace {

constexpr double kFrameMs = 1000.0 / VirtualClock::kFramesPerSecond;
// A yield costs about 4 ms in a browser (timer clamping): a poll yields only
// when the game is at least this far ahead of real time.
constexpr double kPollAheadMs = 4;
// However far behind, the page gets the processor back this often.
constexpr double kLongestWithoutYieldMs = 100;

enum KeyKind { kNoKey = 0, kKeyDown = 1, kKeyUp = 2, kPlatformKey = 3 };

class WebPlatform : public Platform {
 public:
  WebPlatform(GameFiles files, uint64_t seed, bool replay)
      : Platform(std::move(files), seed),
        replay_(replay),
        pacer_([] { return FramePacer::Clock::now(); },
               [this](FramePacer::Clock::time_point until) {
                 // A yield under a millisecond would cost some 4 ms.
                 const double ms = std::chrono::duration<double, std::milli>(until - FramePacer::Clock::now()).count();
                 if (ms >= 1) sleepFor(ms);
               }) {
    // The page keeps these keys from the game, as the window does.
    forEachWindowKey([](std::string_view name, WindowKey key) {
      qm_page_window_key(std::string(name).c_str(), static_cast<int>(key));
    });
  }

  // A page is told nothing of the machine's memory; replays must show the
  // native headless run's figures anyway.
  MemoryFigures memoryFigures() const override { return {0, 0}; }
  void bell() override {
    if (!replay_) qm_page_bell();
  }
  void presentPalettePass() override {
    if (!replay_) presentAndPacePass();
  }
  void showFatalError(const std::string& message) override { qm_page_error(message.c_str()); }
  // The screen the run ended with stays on the page.
  void restore() override { presentFrame(); }

 protected:
  void presentFrame() override;
  void paceFrame() override;
  void idlePoll() override;
  void pumpEvents() override;
  void waitWhileUnfocused() override;
  void showTitle(const std::string& title) override { qm_page_title(title.c_str(), paused_); }

 private:
  void sleepFor(double ms);
  void yieldWhenDue();

  void downloadScreenshot();

  bool replay_;
  FramePacer pacer_;
  // The picture last handed to the page, its pixels and colours.
  std::array<uint32_t, kScreenBytes> rgba_{};
  bool shown_ = false;
  Screen shownScreen_{};
  std::array<Rgb6, 256> shownRegisters_{};
  std::array<uint32_t, 256> colours_{};
  double frameStart_ = emscripten_get_now();  // when the last frame's wait ended
  double lastYield_ = emscripten_get_now();
  double lastPresent_ = 0;
  bool framesPaced_ = false;
  double sleptSinceWork_ = 0;
  double pollMs_ = 0;  // virtual ms of the polls since the last retrace wait
  bool paused_ = false;
  bool awaySeen_ = false;  // the page's leaving has released the held keys
  int screenshotCount_ = 0;
};

void WebPlatform::presentFrame() {
  lastPresent_ = emscripten_get_now();
  const auto& regs = colourRegisters();
  const bool newColours = !shown_ || std::memcmp(regs.data(), shownRegisters_.data(), sizeof regs) != 0;
  if (newColours) {
    shownRegisters_ = regs;
    for (size_t i = 0; i < colours_.size(); ++i)
      colours_[i] = 0xFF000000u | static_cast<uint32_t>(expandComponent(regs[i].b)) << 16 |
                    static_cast<uint32_t>(expandComponent(regs[i].g)) << 8 | expandComponent(regs[i].r);
  }
  // Eight pixels at a time, only those that changed since the last picture:
  // the page is handed nothing when nothing did.
  const Screen& screen = videoMemory();
  bool changed = newColours;
  for (size_t at = 0; at < screen.size(); at += sizeof(uint64_t)) {
    uint64_t now, before;
    std::memcpy(&now, screen.data() + at, sizeof now);
    std::memcpy(&before, shownScreen_.data() + at, sizeof before);
    if (now == before && !newColours) continue;
    changed = true;
    std::memcpy(shownScreen_.data() + at, &now, sizeof now);
    for (size_t i = at; i < at + sizeof(uint64_t); ++i) rgba_[i] = colours_[screen[i]];
  }
  shown_ = true;
  if (changed) qm_page_present(reinterpret_cast<const uint8_t*>(rgba_.data()));
}

void WebPlatform::sleepFor(double ms) {
  const double before = emscripten_get_now();
  emscripten_sleep(ms < 1 ? 0 : static_cast<unsigned>(ms));
  lastYield_ = emscripten_get_now();
  sleptSinceWork_ += lastYield_ - before;
}

void WebPlatform::yieldWhenDue() {
  if (emscripten_get_now() - lastYield_ >= kLongestWithoutYieldMs) sleepFor(0);
}

void WebPlatform::waitWhileUnfocused() {
  if (replay_ || !qm_page_paused()) return;
  paused_ = true;
  showTitle(title());
  while (qm_page_paused()) sleepFor(100);
  paused_ = false;
  showTitle(title());
  // Game time goes on from here, as if the pause had not been.
  pacer_.restart();
  frameStart_ = emscripten_get_now();
  pollMs_ = 0;
}

void WebPlatform::paceFrame() {
  pollMs_ = 0;
  if (replay_) {
    yieldWhenDue();
    return;
  }
  const double before = emscripten_get_now();
  if (framesPaced_) qm_page_frame_work(before - frameStart_ - sleptSinceWork_);
  framesPaced_ = true;
  pacer_.waitForFrame();
  // Behind the deadlines, the page still gets the processor now and then.
  if (emscripten_get_now() - before < 1) yieldWhenDue();
  frameStart_ = emscripten_get_now();
  sleptSinceWork_ = 0;
}

void WebPlatform::idlePoll() {
  if (replay_) {
    yieldWhenDue();
    return;
  }
  // A loop polling the keyboard without a retrace wait: each poll is 1 ms of
  // game time; keep the page live and sleep once the game is ahead.
  pollMs_ += 1;
  const double now = emscripten_get_now();
  if (now - lastPresent_ >= kFrameMs) presentFrame();
  const double ahead = frameStart_ + pollMs_ - now;
  if (ahead >= kPollAheadMs) sleepFor(ahead);
  else if (ahead < -kFrameMs) frameStart_ -= ahead;  // fell behind: do not race to catch up
  else yieldWhenDue();
}

void WebPlatform::downloadScreenshot() {
  const std::vector<uint8_t> png = encodeScreenPng(videoMemory(), colourRegisters());
  const std::string name = "quillmarsh-" + std::to_string(++screenshotCount_) + ".png";
  qm_page_download(png.data(), static_cast<int>(png.size()), name.c_str());
}

void WebPlatform::pumpEvents() {
  if (replay_) return;
  qm_page_poll();  // the gamepads, which send no events of their own
  char name[32];
  for (int kind; (kind = qm_page_next_key(name, sizeof name)) != kNoKey;) {
    if (kind == kPlatformKey) {
      if (windowKeyForName(name) == WindowKey::Screenshot) downloadScreenshot();
      continue;
    }
    const uint8_t make = setOneMakeCodeForKeyName(name);
    if (make == 0) continue;
    if (kind == kKeyDown) realKeys().press(make);
    else realKeys().release(make);
  }
  // Nothing may stay pressed while the game waits for the page.
  const bool away = qm_page_paused() != 0;
  if (away && !awaySeen_) realKeys().focusLost();
  awaySeen_ = away;
}

}  // namespace

std::unique_ptr<Platform> makePagePlatform(GameFiles files, uint64_t seed, bool replay) {
  return std::make_unique<WebPlatform>(std::move(files), seed, replay);
}

void reportRunEnd(int exitCode) { qm_page_run_ended(exitCode); }

}  // namespace qm
