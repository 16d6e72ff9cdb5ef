#include "platform/sdl_platform.h"

#include <SDL2/SDL.h>

#include <array>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/fatal_error.h"
#include "platform/png_writer.h"
#include "platform/sdl_key_table.h"

namespace qm {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameTime = std::chrono::nanoseconds(1'000'000'000 / VirtualClock::kFramesPerSecond);
constexpr int kFastForwardSpeed = 4;

struct SdlPlatform::Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint8_t> keys;        // set-1 bytes not yet delivered
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kScreenBytes);
  Clock::time_point nextFrame = Clock::now();
  Clock::time_point lastPresent{};
  Clock::duration refresh = std::chrono::microseconds(16667);  // of the display, for fast-forward
  int pollsSinceRetrace = 0;
  int screenshotCount = 0;
  bool fastForward = false;
  // A window that never had the focus (no window manager) is not paused.
  bool focused = false;
  bool hadFocus = false;
  bool paused = false;
  std::array<bool, 128> held{};  // make codes delivered and not yet released
};

SdlPlatform::SdlPlatform(GameFiles files, uint64_t seed, WindowOptions options)
    : Platform(std::move(files), seed), options_(std::move(options)) {}

SdlPlatform::~SdlPlatform() { restore(); }

bool SdlPlatform::displayAvailable(std::string* why) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

void SdlPlatform::setDisplayMode() {
  if (window_) return;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw FatalError(ErrorKind::IllegalFunctionCall, "", std::string("cannot open the display: ") + SDL_GetError());
  auto w = std::make_unique<Window>();
  int width = options_.scale * kScreenWidth;
  int height = width * 3 / 4;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  w->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
  if (w->window) w->renderer = SDL_CreateRenderer(w->window, -1, 0);
  if (w->renderer) {
    // Each game pixel is 1.2 times as tall as wide: a 320x240 logical view.
    SDL_RenderSetLogicalSize(w->renderer, kScreenWidth, kScreenWidth * 3 / 4);
    w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight);
  }
  window_ = std::move(w);
  if (!window_->texture)
    throw FatalError(ErrorKind::IllegalFunctionCall, "", std::string("cannot open the window: ") + SDL_GetError());
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_->window, &mode) == 0 && mode.refresh_rate > 0)
    window_->refresh = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
  window_->focused = window_->hadFocus = (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlPlatform::restore() {
  if (!window_) return;
  if (window_->texture) SDL_DestroyTexture(window_->texture);
  if (window_->renderer) SDL_DestroyRenderer(window_->renderer);
  if (window_->window) SDL_DestroyWindow(window_->window);
  window_.reset();
  SDL_Quit();
}

void SdlPlatform::showTitle(const std::string& /*title*/) {
  if (window_ && window_->window) updateTitle();
}

void SdlPlatform::showFatalError(const std::string& message) {
  if (!window_) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quillmarsh", message.c_str(), window_->window);
}

void SdlPlatform::updateTitle() {
  // The game's own title line, if it set one, then the platform's state.
  std::string title = this->title().empty() ? options_.title : this->title();
  if (window_->fastForward) title += " (fast-forward)";
  if (window_->paused) title += " (paused)";
  SDL_SetWindowTitle(window_->window, title.c_str());
}

void SdlPlatform::writeScreenshot() {
  std::time_t t = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
  std::filesystem::path path;
  do {
    path = files().root() /
           ("quillmarsh-" + std::string(stamp) + "-" + std::to_string(++window_->screenshotCount) + ".png");
  } while (std::filesystem::exists(path));
  writeScreenPng(path, videoMemory(), colourRegisters());
}

void SdlPlatform::handleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) throw ProgramEnd{EndReason::Esc};
  if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      window_->focused = window_->hadFocus = true;
    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      // Nothing may stay pressed while the game waits for the focus.
      window_->focused = false;
      for (uint8_t code = 1; code < 128; ++code) {
        if (!window_->held[code]) continue;
        window_->held[code] = false;
        window_->keys.push_back(static_cast<uint8_t>(code | 0x80));
      }
    }
    return;
  }
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
  const SDL_Scancode sc = e.key.keysym.scancode;
  if (sc == SDL_SCANCODE_F10 || sc == SDL_SCANCODE_F11 || sc == SDL_SCANCODE_F12) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    if (sc == SDL_SCANCODE_F10) {
      window_->fastForward = !window_->fastForward;
      updateTitle();
    } else if (sc == SDL_SCANCODE_F11) {
      bool full = SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      writeScreenshot();
    }
    return;
  }
  const uint8_t make = setOneMakeCode(sc);
  if (make == 0) return;
  if (e.type == SDL_KEYDOWN) {
    window_->held[make] = true;
    window_->keys.push_back(make);
  } else {
    // Already released when the focus went.
    if (!window_->focused && !window_->held[make]) return;
    window_->held[make] = false;
    window_->keys.push_back(static_cast<uint8_t>(make | 0x80));
  }
}

void SdlPlatform::collectRealKeys(std::vector<uint8_t>& out) {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  out.insert(out.end(), window_->keys.begin(), window_->keys.end());
  window_->keys.clear();
}

void SdlPlatform::waitForFocus() {
  if (window_->focused || !window_->hadFocus) return;
  window_->paused = true;
  updateTitle();
  presentFrame();
  SDL_Event e;
  while (!window_->focused) {
    if (SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
  }
  window_->paused = false;
  updateTitle();
  window_->nextFrame = Clock::now();
}

void SdlPlatform::presentFrame() {
  if (!window_) return;
  // Fast-forward: many frames pass per display refresh; show one of them.
  if (window_->fastForward && Clock::now() - window_->lastPresent < window_->refresh) return;
  const auto& regs = colourRegisters();
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    const Rgb6& c = regs[static_cast<size_t>(i)];
    lut[i] = 0xFF000000u | (uint32_t(expandComponent(c.r)) << 16) | (uint32_t(expandComponent(c.g)) << 8) |
             expandComponent(c.b);
  }
  const Screen& video = videoMemory();
  for (size_t i = 0; i < video.size(); ++i) window_->pixels[i] = lut[video[i]];
  SDL_UpdateTexture(window_->texture, nullptr, window_->pixels.data(), kScreenWidth * 4);
  SDL_SetRenderDrawColor(window_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(window_->renderer);
  SDL_RenderCopy(window_->renderer, window_->texture, nullptr, nullptr);
  SDL_RenderPresent(window_->renderer);
  window_->lastPresent = Clock::now();
}

void SdlPlatform::paceFrame() {
  if (!window_) return;
  window_->pollsSinceRetrace = 0;
  waitForFocus();
  const auto frameTime = window_->fastForward ? kFrameTime / kFastForwardSpeed : kFrameTime;
  auto now = Clock::now();
  if (window_->nextFrame < now - frameTime) window_->nextFrame = now;  // fell behind: do not race to catch up
  std::this_thread::sleep_until(window_->nextFrame);
  window_->nextFrame += frameTime;
}

void SdlPlatform::idlePoll() {
  if (!window_) return;
  // A loop polling the keyboard without a retrace wait: keep the window
  // live, present at most once per refresh, and sleep instead of spinning.
  if (Clock::now() - window_->lastPresent >= kFrameTime) presentFrame();
  if (++window_->pollsSinceRetrace > 1) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SdlPlatform::presentPalettePass() {
  if (!window_) return;
  presentFrame();
  paceFrame();
}

}  // namespace qm
