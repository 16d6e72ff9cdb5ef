#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "files/png/png_writer.h"
#include "platform/bell_tone.h"
#include "platform/frame_pacer.h"
#include "platform/key_table.h"
#include "platform/register_colours.h"
#include "platform/shown_screen.h"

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
EM_JS(void, qm_page_title, (const char* title, const char* state, int paused), {
  Module.qmPage.setTitle(UTF8ToString(title), UTF8ToString(state), paused);
});
EM_JS(void, qm_page_bell_tone, (int hz, double seconds, double gain), { Module.qmPage.bellTone(hz, seconds, gain); });
EM_JS(void, qm_page_bell, (), { Module.qmPage.bell(); });
EM_JS(void, qm_page_frame_work, (double ms), { Module.qmPage.frameWork(ms); });
EM_JS(void, qm_page_run_ended, (int code), { Module.qmPage.runEnded(code); });
EM_JS(void, qm_page_window_key, (const char* name, int pagesOwn), {
  Module.qmPage.windowKey(UTF8ToString(name), pagesOwn);
});
EM_JS(void, qm_page_poll, (), { Module.qmPage.poll(); });
EM_JS(void, qm_page_notice, (const char* text), { Module.qmPage.notice(UTF8ToString(text)); });
// clang-format on

namespace qm {

namespace {

constexpr double kFrameMs = 1000.0 / VirtualClock::kFramesPerSecond;
// A yield costs about 4 ms in a browser (timer clamping): a poll yields only
// when the game is at least this far ahead of real time.
constexpr double kPollAheadMs = 4;
// However far behind, the page gets the processor back this often.
constexpr double kLongestWithoutYieldMs = 100;

enum KeyKind { kNoKey = 0, kKeyDown = 1, kKeyUp = 2, kPlatformKey = 3, kShiftedPlatformKey = 4, kChosenSaveFile = 5 };
// Where the page puts a saved state the player chose to load.
constexpr const char* kChosenFile = "/run/chosen.qmstate";

// The picture handed to the page, in the canvas's colours (RGBA bytes; the
// browser scales the canvas), handed again only when something in it changed.
class PagePicture {
 public:
  void present(const Screen& screen, const std::array<Rgb6, 256>& registers);

 private:
  ShownScreen shown_;
  std::array<uint32_t, kScreenBytes> rgba_{};
};

void PagePicture::present(const Screen& screen, const std::array<Rgb6, 256>& registers) {
  const std::array<uint32_t, 256> colours = registerColours(registers, [](uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | uint32_t{b} << 16 | uint32_t{g} << 8 | r;
  });
  bool changed = false;
  shown_.update(screen, colours, shown_.redrawsAll(colours), [&](int y) {
    changed = true;
    for (size_t i = static_cast<size_t>(y) * kScreenWidth, end = i + kScreenWidth; i < end; ++i)
      rgba_[i] = colours[screen[i]];
  });
  if (changed) qm_page_present(reinterpret_cast<const uint8_t*>(rgba_.data()));
}

class WebPlatform : public Platform {
 public:
  WebPlatform(GameFiles files, uint64_t seed)
      : Platform(std::move(files), seed),
        pacer_([] { return FramePacer::Clock::now(); },
               [this](FramePacer::Clock::time_point until) {
                 // A yield under a millisecond would cost some 4 ms.
                 const double ms = std::chrono::duration<double, std::milli>(until - FramePacer::Clock::now()).count();
                 if (ms >= 1) sleepFor(ms);
               }) {
    // The page keeps these keys from the game, as the window does; full
    // screen it enters itself, as browsers allow only from the key's event.
    forEachWindowKey([](std::string_view name, WindowKey key) {
      qm_page_window_key(std::string(name).c_str(), key == WindowKey::FullScreen ? 1 : 0);
    });
    qm_page_bell_tone(kBellTone.hz, kBellTone.ms / 1000.0, kBellTone.amplitude / 32767.0);
  }

  // A page is told nothing of the machine's memory: the headless run's figures.
  MemoryFigures memoryFigures() const override { return {0, 0}; }
  void bell() override { qm_page_bell(); }
  void presentPalettePass() override { presentAndPacePass(); }
  void showFatalError(const std::string& message) override { qm_page_error(message.c_str()); }
  // The page's text line; the page also keeps the saved states it names.
  void showNotice(const std::string& notice) override { qm_page_notice(notice.c_str()); }
  // The screen the run ended with stays on the page.
  void restore() override { presentFrame(); }

 protected:
  void presentFrame() override;
  void paceFrame() override;
  void idlePoll() override;
  void pumpEvents() override;
  void waitWhileUnfocused() override;
  void showTitle(const std::string& title) override {
    qm_page_title(title.c_str(), titleState(false, paused()).c_str(), paused());
  }

 private:
  void sleepFor(double ms);
  void yieldWhenDue();

  void downloadScreenshot();

  FramePacer pacer_;
  PagePicture picture_;
  double frameStart_ = emscripten_get_now();  // when the last frame's wait ended
  double lastYield_ = emscripten_get_now();
  double lastPresent_ = 0;
  bool framesPaced_ = false;
  double sleptSinceWork_ = 0;
  double pollMs_ = 0;  // virtual ms of the polls since the last retrace wait
  bool awaySeen_ = false;  // the page's leaving has released the held keys
  int screenshotCount_ = 0;
};

void WebPlatform::presentFrame() {
  lastPresent_ = emscripten_get_now();
  picture_.present(videoMemory(), colourRegisters());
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
  if (!qm_page_paused()) return;
  pauseWhile([] { return qm_page_paused() != 0; }, [this] { sleepFor(100); });
  // Game time goes on from here, as if the pause had not been.
  pacer_.restart();
  frameStart_ = emscripten_get_now();
  pollMs_ = 0;
}

void WebPlatform::paceFrame() {
  pollMs_ = 0;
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
  qm_page_poll();  // the gamepads, which send no events of their own
  char name[32];
  for (int kind; (kind = qm_page_next_key(name, sizeof name)) != kNoKey;) {
    if (kind == kChosenSaveFile) {
      requestSave({SaveRequest::Load, 0, kChosenFile});
      continue;
    }
    if (kind == kPlatformKey || kind == kShiftedPlatformKey) {
      const WindowKey key = windowKeyForName(name);
      if (key == WindowKey::Screenshot) downloadScreenshot();
      else if (key >= WindowKey::Slot1 && key <= WindowKey::QuickLoad) askForSave(key, kind == kShiftedPlatformKey);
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

// The --headless replay: the native headless run, which lets the page have
// the processor now and then and shows it the screen the run ended with.
class PageReplay : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void showFatalError(const std::string& message) override { qm_page_error(message.c_str()); }
  void restore() override { picture_.present(videoMemory(), colourRegisters()); }

 protected:
  void paceFrame() override { yieldWhenDue(); }
  void idlePoll() override { yieldWhenDue(); }

 private:
  void yieldWhenDue() {
    if (emscripten_get_now() - lastYield_ < kLongestWithoutYieldMs) return;
    emscripten_sleep(0);
    lastYield_ = emscripten_get_now();
  }

  PagePicture picture_;
  double lastYield_ = emscripten_get_now();
};

}  // namespace

std::unique_ptr<Platform> makePagePlatform(GameFiles files, uint64_t seed) {
  return std::make_unique<WebPlatform>(std::move(files), seed);
}

std::unique_ptr<Platform> makePageReplay(GameFiles files, uint64_t seed) {
  return std::make_unique<PageReplay>(std::move(files), seed);
}

void reportRunEnd(int exitCode) { qm_page_run_ended(exitCode); }

}  // namespace qm
