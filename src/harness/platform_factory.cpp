#include "harness/platform_factory.h"

#include <cstdlib>

#include "core/fatal_error.h"
#include "platform/screenshot_folder.h"
#include "platform/sdl_platform.h"

namespace qm {

std::unique_ptr<Platform> makePlatform(RunOptions& options, uint64_t seed) {
  GameFiles files(options.gameDir);
  std::unique_ptr<Platform> platform;
  if (options.headless) {
    platform = std::make_unique<HeadlessPlatform>(files, seed);
  } else {
    std::string why;
    if (!SdlPlatform::displayAvailable(&why, kDisplayAnswerTime))
      throw NoDisplay("no display to open a window on (" + why + ")");
    WindowOptions window{options.scale, options.fullscreen, "Quillmarsh", options.screenshotDir, options.errorBox,
                         options.mute};
    if (window.screenshotDir.empty()) window.screenshotDir = defaultScreenshotDir(std::getenv);
    window.statePanel = options.statePanel;
    platform = std::make_unique<SdlPlatform>(files, seed, window);
  }
  applyRunOptions(*platform, options);
  return platform;
}

}  // namespace qm
