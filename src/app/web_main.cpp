// The entry point of the browser build: the game as shipped, in a page.
#include "app/program.h"
#include "files/unicode_paths.h"
#include "harness/run_options.h"
#include "platform/web/web_platform.h"

namespace {

// The page, or with --headless a replay in it.
std::unique_ptr<qm::Platform> makePage(qm::RunOptions& options, uint64_t seed) {
  qm::GameFiles files(qm::pathFromUtf8(options.gameDir));
  std::unique_ptr<qm::Platform> platform =
      options.headless ? qm::makePageReplay(std::move(files), seed) : qm::makePagePlatform(std::move(files), seed);
  qm::applyRunOptions(*platform, options);
  return platform;
}

}  // namespace

int main(int argc, char** argv) {
  const int code = qm::runProgram(argc, argv, qm::DeveloperSettings{}, "quillmarsh", makePage);
  qm::reportRunEnd(code);
  return code;
}
