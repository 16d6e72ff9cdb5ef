/*
 * Turns the command line into RunOptions, and those into a platform ready to run. parseRunOptions
 * comes first and yields an exit code when the program must stop; makePlatform then checks the
 * game folder, settles the seed, picks the headless or the windowed platform and hands it the run
 * limits. Both report problems on standard error and leave ending the program to the caller.
 */
#include "platform/run_options.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/sdl_platform.h"

namespace qm {

std::optional<int> parseRunOptions(int argc, char** argv, const char* programName, RunOptions& out) {
  CLI::App app{std::string(programName) + ": a top-down tile role-playing game engine", programName};
  app.set_version_flag("--version", std::string(programName) + " " QM_VERSION);
  app.add_option("--game-dir", out.gameDir, "run with DIR as the working directory")->type_name("DIR");
  app.add_flag("--headless", out.headless, "no window: run on virtual time only");
  app.add_option("--seed", out.seed, "seed of the random generator instead of the time of day")->type_name("N");
  app.add_option("--frames", out.frames, "end the run after the N-th retrace wait")->type_name("N");
  app.add_option("--until-ms", out.untilMs, "end the run at the first sync point at or after T ms")
      ->type_name("T")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--scale", out.scale, "window width as N x 320, 4:3")->type_name("N")->check(CLI::Range(1, 16));
  app.add_flag("--fullscreen", out.fullscreen, "start fullscreen");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 raises help and version requests as ParseErrors too; exit prints the text and returns
    // 0 for those. Its various error codes all become 2.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  // Virtual time has no window to close, so the run must carry its own end.
  if (out.headless && !out.frames && !out.untilMs) {
    std::cerr << programName << ": a headless run needs --frames or --until-ms to end\n";
    return 2;
  }
  return std::nullopt;
}

std::unique_ptr<Platform> makePlatform(const RunOptions& options, const char* programName) {
  GameFiles files(options.gameDir);
  std::error_code ec;
  // The error_code form makes an unreadable path count as no folder instead of throwing.
  if (!std::filesystem::is_directory(options.gameDir, ec)) {
    std::cerr << programName << ": game folder not found: " << options.gameDir << "\n";
    return nullptr;
  }
  // Tests whether a seed was given, not its value, so --seed 0 is honoured.
  uint64_t seed = options.seed ? *options.seed : Platform::seedFromTimeOfDay();
  std::unique_ptr<Platform> platform;
  if (options.headless) {
    platform = std::make_unique<HeadlessPlatform>(files, seed);
  } else {
    std::string why;
    // Asked before the window platform is built, so a missing display gives advice and a null
    // result.
    if (!SdlPlatform::displayAvailable(&why)) {
      std::cerr << programName << ": no display to open a window on (" << why << ").\n"
                << "Run with --headless and --frames N (or --until-ms T) instead; see README.md.\n";
      return nullptr;
    }
    platform = std::make_unique<SdlPlatform>(files, seed, WindowOptions{options.scale, options.fullscreen, "Quillmarsh"});
  }
  RunLimits limits;
  limits.frames = options.frames;
  limits.untilMs = options.untilMs;
  platform->setLimits(limits);
  return platform;
}

}  // namespace qm
