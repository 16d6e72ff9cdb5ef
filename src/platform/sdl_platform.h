#pragma once
// The real window: VideoMemory shown through the colour registers, 4:3,
// paced at 70 Hz by a steady clock, with keys from SDL as set-1 bytes.
// F9 (the state panel), F10 (fast-forward), F11 (fullscreen) and F12
// (screenshot) never reach the game; while the window has lost the focus, retrace waits pause.
#include <memory>
#include <string>

#include "platform/platform.h"

union SDL_Event;

namespace qm {

struct WindowOptions {
  int scale = 4;  // window width = scale * 320, height for 4:3
  bool fullscreen = false;
  std::string title = "Quillmarsh";
  bool debugPanel = false;  // the state panel shown from the start (F9 toggles it)
};

class SdlPlatform : public Platform {
 public:
  SdlPlatform(GameFiles files, uint64_t seed, WindowOptions options);
  ~SdlPlatform() override;

  void setDisplayMode() override;
  void presentPalettePass() override;
  void showFatalError(const std::string& message) override;
  void restore() override;

  // False when no display can be opened (checked before a run starts).
  static bool displayAvailable(std::string* why);

 protected:
  void presentFrame() override;
  void paceFrame() override;
  void idlePoll() override;
  void collectRealKeys(std::vector<uint8_t>& out) override;
  void showTitle(const std::string& title) override;

 private:
  struct Window;
  void handleEvent(const SDL_Event& e);
  void waitForFocus();
  void updateTitle();
  void writeScreenshot();
  std::unique_ptr<Window> window_;
  WindowOptions options_;
};

}  // namespace qm
