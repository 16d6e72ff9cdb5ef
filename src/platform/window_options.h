#pragma once
// What a windowed run asks of its window, and the back-end's maker of it:
// the window natively, the page in the browser build.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "files/game_files.h"
#include "platform/platform.h"

namespace qm {

struct WindowOptions {
  int scale = 4;  // window width = scale * 320, height for 4:3
  bool fullscreen = false;
  std::string title = "Quillmarsh";
  std::filesystem::path screenshotDir;  // F12's folder
  bool errorBox = true;                 // a fatal error is also shown in a message box
  bool mute = false;                    // the bell stays silent
  bool statePanel = false;             // the state panel shown from the start (F9 toggles it)
  // How long a display may take to answer before the run says there is none.
  std::chrono::milliseconds displayAnswerTime{5000};
};

// Makes the window; throws NoDisplay when there is no display to open it on.
using WindowMaker = std::unique_ptr<Platform> (*)(GameFiles files, uint64_t seed, const WindowOptions& options);

}  // namespace qm
