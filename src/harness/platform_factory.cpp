/*
 * Builds either the headless or the SDL platform and then gives both the same limits and keys
 * through applyRunOptions. A null result means the reason is already on standard error.
 */
#include "harness/platform_factory.h"

#include <cstdlib>
#include <iostream>

#include "platform/screenshot_folder.h"
#include "platform/sdl_platform.h"

namespace qm {

std::unique_ptr<Platform> makePlatform(RunOptions& options, uint64_t seed, const char* programName) {
  GameFiles files(options.gameDir);
  std::unique_ptr<Platform> platform;
  if (options.headless) {
    platform = std::make_unique<HeadlessPlatform>(files, seed);
  } else {
    std::string why;
    // Asked before SdlPlatform is built, so a missing display ends in advice to the user.
    if (!SdlPlatform::displayAvailable(&why, kDisplayAnswerTime)) {
      std::cerr << programName << ": no display to open a window on (" << why << ").\n"
                << "Run with --headless and --frames N (or --until-ms T) instead; see docs/headless-runs.md.\n";
      return nullptr;
    }
    WindowOptions window{options.scale, options.fullscreen, "Quillmarsh", options.screenshotDir, options.errorBox,
                         options.mute};
    if (window.screenshotDir.empty()) window.screenshotDir = defaultScreenshotDir(std::getenv);
    window.debugPanel = options.debugOverlay;
    platform = std::make_unique<SdlPlatform>(files, seed, window);
  }
  // Moves the key events out of options, so the caller must not count on them afterwards.
  applyRunOptions(*platform, options);
  return platform;
}

}  // namespace qm
