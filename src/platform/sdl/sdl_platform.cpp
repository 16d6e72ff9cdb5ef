#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>

#include <array>
#include <csignal>
#include <future>
#include <iostream>
#include <optional>
#include <thread>

#include "core/fatal_error.h"
#include "files/png/png_writer.h"
#include "files/png/screenshot_folder.h"
#include "platform/frame_pacer.h"
#include "platform/key_table.h"
#include "platform/register_colours.h"
#include "platform/scaled_view.h"
#include "platform/sdl/sdl_bell.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/x11_watch.h"
#include "platform/state_panel.h"

namespace qm {

using Clock = FramePacer::Clock;

namespace {

// Larger windows are shrunk back: a surface of pitch x height bytes must fit
// the 32-bit sizes SDL computes it with, and nobody has a screen this large.
constexpr int kLargestWindowSide = 8192;
// How long a notice (a failed screenshot or save, a watched file that failed to load) stays in the title.
constexpr auto kNoticeTime = std::chrono::seconds(4);
// How long giving the display back may wait for the display server.
constexpr auto kRestoreTime = std::chrono::seconds(2);

bool surfaceFits(const SDL_Surface* s) {
  return s && s->pixels && s->w > 0 && s->h > 0 && s->w <= kLargestWindowSide && s->h <= kLargestWindowSide &&
         s->pitch >= s->w * s->format->BytesPerPixel &&
         int64_t{s->pitch} * int64_t{s->h} <= int64_t{kLargestWindowSide} * kLargestWindowSide * 4;
}

}  // namespace

struct SdlPlatform::Window {
  SDL_Window* window = nullptr;
  // The window's own surface, scaled into by the program: a GPU-less display
  // (a virtual X server) costs far less than through a renderer.
  ScaledView view;
  StatePanel panel;
  std::vector<uint32_t> staging;  // for a surface of other than 32 bits per pixel
  FramePacer pacer;
  int pollsSinceRetrace = 0;
  int screenshotCount = 0;
  // A window that never had the focus (no window manager) is not paused.
  bool focused = false;
  bool hadFocus = false;
  bool rewindHeld = false;
  std::string notice;  // shown in the title until noticeUntil
  Clock::time_point noticeUntil{};
  SdlGamepads gamepads;
  SdlBell bell;
  std::optional<X11Watch> x11;
};

SdlPlatform::SdlPlatform(GameFiles files, uint64_t seed, WindowOptions options)
    : Platform(std::move(files), seed), options_(std::move(options)) {}

SdlPlatform::~SdlPlatform() { restore(); }

void SdlPlatform::setDisplayMode() {
  if (window_) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The picture is scaled here already: the window surface goes straight to
  // the display server rather than through a (possibly software) renderer.
  // The environment variable still overrides this.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Controllers keep working while another window has the focus only to
  // deliver their releases; the game is paused then anyway.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0)
    throw FatalError(ErrorKind::IllegalFunctionCall, "", std::string("cannot open the display: ") + SDL_GetError());
  auto w = std::make_unique<Window>();
  w->panel = StatePanel(options_.statePanel);
  int width = options_.scale * kScreenWidth;
  int height = width * 3 / 4;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  w->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
  window_ = std::move(w);
  if (!window_->window || !SDL_GetWindowSurface(window_->window))
    throw FatalError(ErrorKind::IllegalFunctionCall, "", std::string("cannot open the window: ") + SDL_GetError());
  SDL_SetWindowMaximumSize(window_->window, kLargestWindowSide, kLargestWindowSide);
  window_->x11.emplace(window_->window);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_->window, &mode) == 0 && mode.refresh_rate > 0)
    window_->pacer.setRefresh(std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate));
  window_->focused = window_->hadFocus = (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  window_->pacer.restart();
}

void SdlPlatform::restore() {
  if (!window_) return;
  // With the display connection gone there is nothing left to give back,
  // and every further call on it could only fail.
  const bool lost = window_->x11 && window_->x11->windowLost();
  if (lost) {
    window_.reset();
    return;
  }
  // Each call below waits for the display server's answer: one that
  // stopped (a frozen or suspended server) would hold the program for as
  // long as it stays stopped. Past kRestoreTime the window is left to the
  // server, which drops it with the connection when the program ends.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([w = std::move(window_), done]() mutable {
    w->x11.reset();
    if (w->window) SDL_DestroyWindow(w->window);
    w.reset();
    SDL_Quit();
    done->set_value();
  }).detach();
  if (finished.wait_for(kRestoreTime) == std::future_status::timeout)
    std::cerr << "the display server did not answer within " << kRestoreTime.count()
              << " s: the window is left to it\n";
}

void SdlPlatform::showTitle(const std::string& /*title*/) {
  if (window_ && window_->window) updateTitle();
}

void SdlPlatform::showFatalError(const std::string& message) {
  if (!window_ || !options_.errorBox || (window_->x11 && window_->x11->windowLost())) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quillmarsh", message.c_str(), window_->window);
}

void SdlPlatform::bell() {
  if (options_.mute) return;
  if (!window_) return Platform::bell();
  window_->bell.ring();
}

void SdlPlatform::updateTitle() {
  // The game's own title line, if it set one, then the platform's state.
  std::string title = this->title().empty() ? options_.title : this->title();
  title += titleState(window_->pacer.fastForward(), paused());
  // Held while a clip, a picture or the status screen is shown, the rewind
  // waits for the main loop: the title says so all the while.
  if (window_->rewindHeld) title += " (rewinding)";
  if (!window_->notice.empty()) title += " - " + window_->notice;
  SDL_SetWindowTitle(window_->window, title.c_str());
}

void SdlPlatform::takeScreenshot() {
  // A screenshot is a convenience: whatever goes wrong, the game goes on.
  try {
    const std::filesystem::path path =
        saveScreenshot(options_.screenshotDir, videoMemory(), colourRegisters(), window_->screenshotCount);
    std::cerr << "screenshot: " << path.string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "screenshot failed: " << e.what() << "\n";
    showNotice("screenshot failed");
  }
}

void SdlPlatform::showNotice(const std::string& notice) {
  if (!window_ || !window_->window) return;
  window_->notice = notice;
  window_->noticeUntil = Clock::now() + kNoticeTime;
  updateTitle();
}

void SdlPlatform::keepWindowSizeInBounds() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window, &w, &h);
  if (w > kLargestWindowSide || h > kLargestWindowSide)
    SDL_SetWindowSize(window_->window, std::min(w, kLargestWindowSide), std::min(h, kLargestWindowSide));
}

void SdlPlatform::handleEvent(const SDL_Event& e) {
  if (window_->x11) window_->x11->see(e);
  if (e.type == SDL_QUIT) throw ProgramEnd{EndReason::Closed};
  if (window_->gamepads.handle(e, realKeys())) return;
  if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keepWindowSizeInBounds();
      // A new surface may lie where the old one did: draw it whole.
      window_->view.invalidate();
    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      window_->focused = window_->hadFocus = true;
    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      // Nothing may stay pressed while the game waits for the focus.
      window_->focused = false;
      realKeys().focusLost();
      setRewindHeld(false);
    }
    return;
  }
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) handleKey(e);
}

void SdlPlatform::handleKey(const SDL_Event& e) {
  const SDL_Scancode sc = e.key.keysym.scancode;
  // SDL's scancodes are the keys' USB HID usages.
  static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_RALT == 230 && SDL_SCANCODE_F12 == 69);
  if (const WindowKey key = windowKey(sc); key != WindowKey::None) {
    if (key == WindowKey::Rewind) return setRewindHeld(e.type == SDL_KEYDOWN);
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    if (key == WindowKey::StatePanel) {
      window_->panel.toggle();
    } else if (key == WindowKey::FastForward) {
      window_->pacer.setFastForward(!window_->pacer.fastForward());
      updateTitle();
    } else if (key == WindowKey::FullScreen) {
      bool full = SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (key == WindowKey::Screenshot) {
      takeScreenshot();
    } else {
      askForSave(key, (e.key.keysym.mod & KMOD_SHIFT) != 0);
    }
    return;
  }
  const uint8_t make = setOneMakeCode(sc);
  if (e.type == SDL_KEYUP) {
    if (window_->x11) window_->x11->keyUpSeen();
    // SDL lets every held key go when the focus leaves, right before it says
    // so: the focus loss releases them itself, and may have to drop an Alt.
    if (make != 0 && SDL_GetKeyboardFocus() == window_->window) realKeys().release(make);
    return;
  }
  // A press SDL calls a repeat may follow a release it dropped.
  if (e.key.repeat && window_->x11 && window_->x11->takeDroppedRelease() && make != 0) realKeys().release(make);
  if (make != 0) realKeys().press(make);
}

bool SdlPlatform::rewindHeld() const { return window_ && window_->rewindHeld; }

void SdlPlatform::setRewindHeld(bool held) {
  if (window_->rewindHeld == held) return;
  window_->rewindHeld = held;
  updateTitle();
}

void SdlPlatform::pumpEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  if (window_->x11 && window_->x11->windowLost()) throw ProgramEnd{EndReason::WindowLost};
}

void SdlPlatform::waitWhileUnfocused() {
  if (!window_ || window_->focused || !window_->hadFocus) return;
  presentFrame();
  pauseWhile([this] { return !window_->focused; },
             [this] {
               SDL_Event e;
               if (SDL_WaitEventTimeout(&e, 100)) handleEvent(e);
               if (window_->x11 && window_->x11->windowLost()) throw ProgramEnd{EndReason::WindowLost};
               presentFrame();  // redraws only after an expose
             });
  window_->pacer.restart();
}

void SdlPlatform::presentFrame() {
  if (!window_) return;
  if (!window_->notice.empty() && Clock::now() >= window_->noticeUntil) {
    window_->notice.clear();
    updateTitle();
  }
  // Fast-forward: many frames pass per display refresh; show one of them.
  if (!window_->pacer.presentDue()) return;
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_->window, &windowWidth, &windowHeight);
  if (windowWidth > kLargestWindowSide || windowHeight > kLargestWindowSide) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_->window);
  if (!surfaceFits(surface)) return;
  // 32-bit surfaces are drawn into directly, others through an ARGB copy.
  const bool direct = surface->format->BytesPerPixel == 4;
  SDL_PixelFormat* argb = direct ? nullptr : SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  const SDL_PixelFormat* format = direct ? surface->format : argb;
  const std::array<uint32_t, 256> colours =
      registerColours(colourRegisters(), [format](uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(format, r, g, b); });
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
  if (window_->panel.prepare(statePanelSource(), target.width)) window_->view.invalidate();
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
  window_->pacer.shown();
}

void SdlPlatform::paceFrame() {
  if (!window_) return;
  window_->pollsSinceRetrace = 0;
  window_->pacer.waitForFrame();
}

void SdlPlatform::idlePoll() {
  if (!window_) return;
  // A loop polling the keyboard without a retrace wait: keep the window
  // live, present at most once per frame time, and sleep instead of spinning.
  if (window_->pacer.frameTimeSinceShown()) presentFrame();
  if (++window_->pollsSinceRetrace > 1) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SdlPlatform::presentPalettePass() {
  if (window_) presentAndPacePass();
}

std::unique_ptr<Platform> makeSdlPlatform(GameFiles files, uint64_t seed, const WindowOptions& options) {
  std::string why;
  if (!SdlPlatform::displayAvailable(&why, options.displayAnswerTime))
    throw NoDisplay("no display to open a window on (" + why + ")");
  return std::make_unique<SdlPlatform>(std::move(files), seed, options);
}

}  // namespace qm
