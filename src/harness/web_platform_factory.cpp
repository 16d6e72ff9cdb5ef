#include "harness/web_platform_factory.h"

#include "platform/web_platform.h"

namespace qm {

std::unique_ptr<Platform> makeWebPlatform(RunOptions& options, uint64_t seed) {
  std::unique_ptr<Platform> platform = makePagePlatform(GameFiles(options.gameDir), seed, options.headless);
  applyRunOptions(*platform, options);
  return platform;
}

}  // namespace qm
