#pragma once
// The real window: VideoMemory shown through the colour registers, 4:3,
// paced at 70 Hz, with keys and game controllers from SDL as set-1 bytes.
// F9 (the state panel), F10 (fast-forward), F11 (fullscreen) and F12
// (screenshot) never reach the game, nor does Backspace, held for the
// rewind; while the window has lost the focus,
// the game waits at its next sync point.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/key_table.h"
#include "platform/platform.h"
#include "platform/window_options.h"

union SDL_Event;

namespace qm {

class SdlPlatform : public Platform {
 public:
  SdlPlatform(GameFiles files, uint64_t seed, WindowOptions options);
  ~SdlPlatform() override;

  void setDisplayMode() override;
  void presentPalettePass() override;
  void bell() override;
  void showNotice(const std::string& notice) override;
  void showFatalError(const std::string& message) override;
  void restore() override;
  bool rewinds() const override { return true; }
  bool rewindHeld() const override;

  // False when no display can be opened (checked before a run starts): none
  // found, or one that does not answer within `answerTime`.
  static bool displayAvailable(std::string* why, std::chrono::milliseconds answerTime);

 protected:
  void presentFrame() override;
  void paceFrame() override;
  void idlePoll() override;
  void pumpEvents() override;
  void waitWhileUnfocused() override;
  void showTitle(const std::string& title) override;

 private:
  struct Window;
  void handleEvent(const SDL_Event& e);
  void handleKey(const SDL_Event& e);
  void setRewindHeld(bool held);
  void updateTitle();
  // F1-F4 (with Shift to save), F6 and F8: asked for now, done between passes.
  void takeScreenshot();
  void keepWindowSizeInBounds();
  std::unique_ptr<Window> window_;
  WindowOptions options_;
};

// The window maker of native programs (window_options.h).
std::unique_ptr<Platform> makeSdlPlatform(GameFiles files, uint64_t seed, const WindowOptions& options);

}  // namespace qm
