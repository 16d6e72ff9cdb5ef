/*
 * Turns parsed run options into a platform ready to run, either the headless one or whatever the
 * caller's window maker builds. Both get the same game files and seed, and both have their run
 * limits and keys applied last.
 */
#include "harness/platform_factory.h"

#include <cstdlib>

#include "core/fatal_error.h"
#include "files/png/screenshot_folder.h"
#include "files/unicode_paths.h"

namespace qm {

std::unique_ptr<Platform> makePlatform(RunOptions& options, uint64_t seed, WindowMaker makeWindow) {
  GameFiles files(pathFromUtf8(options.gameDir));
  std::unique_ptr<Platform> platform;
  if (options.headless) {
    platform = std::make_unique<HeadlessPlatform>(files, seed);
  } else {
    // Checked only on the windowed side, so a program that passes no maker still runs with
    // --headless.
    if (!makeWindow) throw NoDisplay("this program opens no window (use --headless)");
    WindowOptions window{options.scale, options.fullscreen, "Quillmarsh", pathFromUtf8(options.screenshotDir), options.errorBox,
                         options.mute};
    // An empty path means --screenshot-dir was not given.
    if (window.screenshotDir.empty()) window.screenshotDir = defaultScreenshotDir(std::getenv);
    window.statePanel = options.statePanel;
    platform = makeWindow(files, seed, window);
  }
  applyRunOptions(*platform, options);
  return platform;
}

}  // namespace qm
