#include "platform/sdl_platform.h"

#include <SDL2/SDL.h>

#include <array>
#include <chrono>
#include <ctime>
#include <thread>

#include "core/fatal_error.h"
#include "platform/debug_panel.h"
#include "platform/png_writer.h"
#include "platform/scaled_view.h"
#include "platform/sdl_key_table.h"

namespace qm {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameTime = std::chrono::nanoseconds(1'000'000'000 / VirtualClock::kFramesPerSecond);
constexpr int kFastForwardSpeed = 4;

struct SdlPlatform::Window {
  SDL_Window* window = nullptr;
  // The window's own surface, scaled into by the program: a GPU-less display
  // (a virtual X server) costs far less than through a renderer.
  ScaledView view;
  DebugPanel panel;
  std::vector<uint32_t> staging;  // for a surface of other than 32 bits per pixel
  std::vector<uint8_t> keys;        // set-1 bytes not yet delivered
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
  // Without a screen SDL falls back to drivers that show nothing; unless
  // asked for by name, that is no display for a player.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    if (why) *why = "no screen found, only SDL's " + driver + " driver";
    return false;
  }
  return true;
}

void SdlPlatform::setDisplayMode() {
  if (window_) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The picture is scaled here already: the window surface goes straight to
  // the display server rather than through a (possibly software) renderer.
  // The environment variable still overrides this.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw FatalError(ErrorKind::IllegalFunctionCall, "", std::string("cannot open the display: ") + SDL_GetError());
  auto w = std::make_unique<Window>();
  w->panel = DebugPanel(options_.debugPanel);
  int width = options_.scale * kScreenWidth;
  int height = width * 3 / 4;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  w->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
  window_ = std::move(w);
  if (!window_->window || !SDL_GetWindowSurface(window_->window))
    throw FatalError(ErrorKind::IllegalFunctionCall, "", std::string("cannot open the window: ") + SDL_GetError());
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_->window, &mode) == 0 && mode.refresh_rate > 0)
    window_->refresh = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
  window_->focused = window_->hadFocus = (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlPlatform::restore() {
  if (!window_) return;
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
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      // A new surface may lie where the old one did: draw it whole.
      window_->view.invalidate();
    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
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
  if (sc == SDL_SCANCODE_F9) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) window_->panel.toggle();
    return;
  }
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
    presentFrame();  // redraws only after an expose
  }
  window_->paused = false;
  updateTitle();
  window_->nextFrame = Clock::now();
}

void SdlPlatform::presentFrame() {
  if (!window_) return;
  // Fast-forward: many frames pass per display refresh; show one of them.
  if (window_->fastForward && Clock::now() - window_->lastPresent < window_->refresh) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_->window);
  if (!surface) return;
  // 32-bit surfaces are drawn into directly, others through an ARGB copy.
  const bool direct = surface->format->BytesPerPixel == 4;
  SDL_PixelFormat* argb = direct ? nullptr : SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  const SDL_PixelFormat* format = direct ? surface->format : argb;
  std::array<uint32_t, 256> colours;
  const auto& regs = colourRegisters();
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = SDL_MapRGB(format, expandComponent(regs[i].r), expandComponent(regs[i].g), expandComponent(regs[i].b));
  const uint32_t black = SDL_MapRGB(format, 0, 0, 0);
  // Colours no 6-bit colour register gives: the panel is never part of the picture.
  const uint32_t panelInk = SDL_MapRGB(format, 238, 238, 222), panelPaper = SDL_MapRGB(format, 22, 26, 42);
  if (argb) SDL_FreeFormat(argb);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  PixelRows target{static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
  if (!direct) {
    window_->staging.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    target = {window_->staging.data(), surface->w, surface->h, surface->w};
  }
  if (window_->panel.prepare(debugPanelSource(), target.width)) window_->view.invalidate();
  RowSpan rows = window_->view.draw(videoMemory(), colours, black, target);
  rows = window_->panel.draw(target, panelInk, panelPaper, rows);
  if (!direct && !rows.empty())
    SDL_ConvertPixels(surface->w, rows.end - rows.first, SDL_PIXELFORMAT_ARGB8888,
                      window_->staging.data() + static_cast<std::ptrdiff_t>(rows.first) * surface->w, surface->w * 4,
                      surface->format->format, static_cast<uint8_t*>(surface->pixels) + rows.first * surface->pitch,
                      surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!rows.empty()) {
    const SDL_Rect changed{0, rows.first, surface->w, rows.end - rows.first};
    SDL_UpdateWindowSurfaceRects(window_->window, &changed, 1);
  }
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
  framePaced();
}

}  // namespace qm
