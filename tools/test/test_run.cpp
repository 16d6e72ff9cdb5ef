/*
 * Plays one test inside this process by building a command line, giving it to the run option
 * parser and driving the game to its end. The refusals come first and return nothing; after them
 * there is always a result, whose dump, path and picture are taken while the game and platform
 * still exist.
 */
#include "test_run.h"

#include <iostream>
#include <memory>

#include "app/play_to_end.h"
#include "app/run_saves.h"
#include "core/printable_text.h"
#include "files/png/png_writer.h"
#include "harness/platform_factory.h"
#include "harness/run_options.h"
#include "harness/state_dump.h"
#include "script/script_trace.h"

namespace qm::gametest {

namespace {

constexpr const char* kProgram = "quillmarsh-test";

// The settings the build gives the game program (src/app/main.cpp).
DeveloperSettings gameSettings() {
  DeveloperSettings settings;
  settings.dottedPlayer = QM_DOTTED_PLAYER;
  settings.overlayColour = QM_OVERLAY_COLOUR;
  settings.cameraLocked = QM_CAMERA_LOCKED;
  settings.speedFactor = QM_SPEED_FACTOR;
  return settings;
}

}  // namespace

std::optional<TestRun> runTest(const std::filesystem::path& gameDir, const std::filesystem::path& keys,
                               const std::filesystem::path& state, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"quillmarsh", "--headless", "--game-dir", gameDir.string(), "--keys", keys.string()};
  if (!state.empty()) args.insert(args.end(), {"--load-state", state.string()});
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change from here until the
  // options are parsed.
  for (std::string& a : args) argv.push_back(a.data());
  RunOptions run;
  if (parseRunOptions(static_cast<int>(argv.size()), argv.data(), kProgram, run)) return std::nullopt;
  RunSaves saves(run, gameSettings(), false, kProgram);
  if (saves.prepare()) return std::nullopt;
  // One of three sources must give the seed: the saved state, the keys file or the options.
  if (!saves.resumes() && !run.keys.seed && !run.seed) {
    std::cerr << kProgram << ": " << printableName(keys.filename().string())
              << " has no seed line, so its run would differ each time: add one such as \"seed 1\" (or --seed = N to "
                 "the .expect)\n";
    return std::nullopt;
  }
  const bool resumed = saves.resumes();
  std::unique_ptr<Platform> platform = makePlatform(run, resumed ? saves.savedSeed() : runSeed(run));
  auto g = std::make_unique<Game>();  // large tables: keep them off the stack
  g->run.platform = platform.get();
  if (resumed) saves.resume(*g);
  TestRun result;
  // During pass N the loop has completed N - 1 passes.
  ScriptTrace trace({[&](const std::string& line) { result.path.add(g->run.passesCompleted + 1, line); }, [] {}});
  g->run.scriptTrace = &trace;
  int exitCode = 0;  // the dump's "exit" tells the same
  const RunEnd end = playToEnd(*g, gameSettings(), exitCode, nullptr, {resumed, saves.boundary()});
  // The trace is destroyed before the game it hangs on, so the game must not keep the pointer.
  g->run.scriptTrace = nullptr;
  result.dumpText = stateDumpText(*g, end) + "\n";
  // Parsed back from the text, so the values compared have been through the same form as those of
  // a dump file.
  result.dump = Json::parse(result.dumpText);
  // Read before restore() is called on the platform.
  result.screenRgb = screenRgb(platform->videoMemory(), platform->colourRegisters());
  // A run that ends in an error is still a result, so a test can expect that end.
  if (end.exit == "error") std::cerr << "quillmarsh: " << printableText(end.error) << "\n";
  platform->restore();
  return result;
}

}  // namespace qm::gametest
