/*
 * Builds a headless replay or the live page platform over the game folder, then applies the run
 * options before returning it.
 */
#include "harness/web_platform_factory.h"

#include "platform/web_platform.h"

namespace qm {

std::unique_ptr<Platform> makeWebPlatform(RunOptions& options, uint64_t seed) {
  GameFiles files(options.gameDir);
  std::unique_ptr<Platform> platform =
      options.headless ? makePageReplay(std::move(files), seed) : makePagePlatform(std::move(files), seed);
  applyRunOptions(*platform, options);
  return platform;
}

}  // namespace qm
