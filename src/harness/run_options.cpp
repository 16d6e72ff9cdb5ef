/*
 * Declares the command line, parses it into RunOptions and later hands the run's limits and keys
 * to the platform. Validators judge single values during the parse; what depends on several
 * options is settled after it, in the order save states, game folder, output paths, keys file.
 * Each of these steps may return an exit code, which ends the parse at once. runSeed and
 * applyRunOptions then work from the filled options.
 */
#include "harness/run_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <vector>

#include "core/program_version.h"
#include "files/atomic_writer.h"
#include "files/unicode_paths.h"
#include "harness/command_line.h"
#include "harness/game_folder.h"
#include "harness/run_keys.h"
#include "harness/save_options.h"
#include "platform/platform.h"

namespace qm {

namespace {

// Digits only, within 64 bits: the library's own conversion would turn "-3"
// or an overlong number into a huge value without a word.
CLI::Validator wholeNumber(uint64_t least) {
  // A validator answers with the error text, and an empty answer accepts the value.
  return CLI::Validator(
      [least](std::string& value) -> std::string {
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
          return "expected a whole number, found \"" + value + "\"";
        uint64_t n = 0;
        // The digits may still exceed 64 bits: 18446744073709551615 is the last number taken, and
        // one more comes back as out of range.
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || end != value.data() + value.size()) return "too large: " + value;
        // With a least of 1, both "0" and "000" are refused.
        if (n < least) return "must be " + std::to_string(least) + " or more";
        return "";
      },
      "");
}

// A size starts with its digits: no sign, no blank (the unit may follow).
CLI::Validator startsWithDigit() {
  // Only the first character is looked at: "64MiB" passes, while "-1", " 5" and an empty word do
  // not.
  return CLI::Validator(
      [](std::string& value) -> std::string {
        return !value.empty() && value[0] >= '0' && value[0] <= '9' ? "" : "expected a size, found \"" + value + "\"";
      },
      "");
}

// A decimal number of milliseconds, as in the keys file (no "nan", no exponent).
CLI::Validator decimalMsValidator() {
  // Only whether decimalMs accepts the text counts here; its result is not stored.
  return CLI::Validator(
      [](std::string& value) -> std::string {
        return decimalMs(value) ? "" : "expected a decimal number of milliseconds up to 1e12, found \"" + value + "\"";
      },
      "");
}

// Points at the option and at its string in RunOptions without copying either, so it sees what the
// parse left there and must not outlive them.
struct OutputOption {
  const CLI::Option* option;
  const std::string& path;
  const char* what;
};

// Output paths are checked before anything starts: a folder or a socket
// would otherwise surface only after the whole run.
std::optional<int> checkOutput(const OutputOption& o, const char* programName) {
  // An option that was not given has no path to check, and its empty string must not be taken for
  // a bad one.
  if (o.option->count() == 0) return std::nullopt;
  if (const std::string problem = outputProblem(pathFromUtf8(o.path), SpecialTargets::WriteInto); !problem.empty()) {
    std::cerr << programName << ": " << o.path << ": cannot write " << o.what << " (" << problem << ")\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> parseRunOptions(int argc, char** argv, const char* programName, RunOptions& out,
                                   ProgramTraits traits) {
  CLI::App app{std::string(programName) + ": a top-down tile role-playing game engine", programName};
  app.set_version_flag("--version", std::string(programName) + " " + programVersion());
  const DefaultGameFolder fallback = defaultGameFolder(traits.playsInstalledDemo);
  std::error_code ec;
  // The help shows "." as the full current path, while the options keep the short form. The error
  // code keeps a failed lookup from throwing while the help text is being built.
  const std::filesystem::path shown = fallback.path == "." ? std::filesystem::current_path(ec) : fallback.path;
  app.footer("Without GAME_DIR or --game-dir the game folder is " + shown.string() + ": " + fallback.reason + ".");
  // Kept apart from out.gameDir, so that giving both forms can be noticed after the parse.
  std::string positionalDir;
  app.add_option("GAME_DIR", positionalDir, "the game folder, as --game-dir")
      ->type_name("")
      ->check(pathName())
      ->check(existingFolder());
  CLI::Option* gameDirOption = app.add_option("--game-dir", out.gameDir, "run with DIR as the working directory")
      ->type_name("DIR")
      ->check(pathName())
      ->check(existingFolder());
  app.add_flag("--headless", out.headless, "no window: run on virtual time only");
  app.add_option("--keys", out.keysFile, "key events to deliver (see docs/file-formats.md, keys file)")
      ->type_name("FILE")
      ->check(pathName())
      ->check(existingFile());
  CLI::Option* record = app.add_option("--record", out.recordFile, "write every key byte delivered, replayable with --keys")
      ->type_name("FILE")
      ->check(pathName());
  // Zero is a valid seed, whereas --frames below starts at 1.
  app.add_option("--seed", out.seed, "seed of the random generator instead of the time of day")->type_name("N")->check(wholeNumber(0));
  app.add_option("--frames", out.frames, "end the run after the N-th retrace wait")
      ->type_name("N")
      ->check(wholeNumber(1));
  app.add_option("--until-ms", out.untilMs, "end the run at the first sync point at or after T ms")
      ->type_name("T")
      ->check(decimalMsValidator());
  CLI::Option* dump = app.add_option("--dump-state", out.dumpStateFile, "when the run ends, write the state as JSON")
      ->type_name("FILE")
      ->check(pathName());
  CLI::Option* screenshot = app.add_option("--screenshot", out.screenshotFile, "when the run ends, write the screen as a PNG")
      ->type_name("FILE")
      ->check(pathName());
  app.add_option("--scale", out.scale, "window width as N x 320, 4:3")->type_name("N")->check(CLI::Range(1, 16));
  app.add_flag("--fullscreen", out.fullscreen, "start fullscreen");
  app.add_option("--screenshot-dir", out.screenshotDir,
                 "F12 writes its pictures here (default: the pictures folder's quillmarsh/)")
      ->type_name("DIR")
      ->check(pathName());
  // The flag is worded as a refusal and the option as a permission, so it is taken here and
  // inverted after the parse.
  bool noErrorBox = false;
  app.add_flag("--no-error-box", noErrorBox, "a fatal error goes to standard error only, no message box waits");
  app.add_flag("--mute", out.mute, "the bell stays silent");
  app.add_flag("--stats", out.stats,
               "at the end, print the frame rate, the longest frame interval, the processor share and the peak memory");
  CLI::Option* trace = app.add_option("--trace", out.traceFile,
                 "write every change the scripts make, with its file and line, to FILE (- for standard error)")
      ->type_name("FILE")
      ->check(pathName());
  // The limit applies to the size in bytes, with kB as 1000 and KiB as 1024: "1KiB" is just enough
  // for kLeastTraceLimit, "1kB" is too small.
  app.add_option("--trace-limit", out.traceLimit,
                 "the trace stops, saying so, at SIZE bytes (default 64MiB; units such as kB, MB, KiB, MiB, GiB)")
      ->type_name("SIZE")
      ->check(startsWithDigit())
      ->transform(CLI::AsSizeValue(true).description(""))
      ->check(wholeNumber(kLeastTraceLimit));
  app.add_flag("--state-panel", out.statePanel, "start with the window's state panel shown (F9 toggles it)");
  // Its old name, kept for the command lines that use it, out of the help.
  app.add_flag("--debug-overlay", out.statePanel)->group("");
  app.add_flag("--watch", out.watch,
               "load the map, sheets, palette, portraits, font and clock file again when they change on disk, "
               "keeping the game's state");
  // The parse writes into this object through the options added next, so it has to live until
  // takeSaveStateOptions has read it.
  SaveStateOptions saveStates;
  addSaveStateOptions(app, out, saveStates);
  // Up to this call `out` holds what the caller put in it; everything below relies on the parsed
  // values. A request for help or the version also leaves here.
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  if (std::optional<int> code = takeSaveStateOptions(saveStates, out, programName)) return *code;
  // The count tells whether --game-dir was given; out.gameDir cannot, since it starts as "." and
  // not empty.
  if (!positionalDir.empty() && gameDirOption->count() > 0) {
    std::cerr << programName << ": name the game folder once, as GAME_DIR or with --game-dir, not both\n";
    return 2;
  }
  if (!positionalDir.empty())
    out.gameDir = positionalDir;
  else if (gameDirOption->count() == 0)
    out.gameDir = fallback.path.string();
  out.errorBox = !noErrorBox;
  // Each entry pairs an option with the string it fills, and the last text completes "cannot write
  // ..." in the message.
  std::vector<OutputOption> outputs = {{record, out.recordFile, "the recording"},
                                       {dump, out.dumpStateFile, "the state dump"},
                                       {screenshot, out.screenshotFile, "the screenshot"}};
  // "-" is standard error, not a file.
  if (out.traceFile != "-") outputs.push_back({trace, out.traceFile, "the trace"});
  // The first path that cannot be written ends the parse, so one problem is reported at a time.
  for (const OutputOption& o : outputs)
    if (std::optional<int> code = checkOutput(o, programName)) return *code;
  // Comes last because the check for a run without end needs the parsed limits as well as the
  // keys, and the keys file is read only once the rest of the command line has been accepted.
  return takeRunKeys(out, programName, traits.endsByItself);
}

uint64_t runSeed(const RunOptions& options) {
  // Presence decides, not the value: --seed 0 wins over a seed line in the keys file.
  if (options.seed) return *options.seed;
  if (options.keys.seed) return *options.keys.seed;
  return Platform::seedFromTimeOfDay();
}

// Moves the key list out of the options, so anything that has to look at the keys, such as the
// check for Esc, must come before this, and a second call would not deliver them again. The keys
// file's seed is not moved, so runSeed still works afterwards.
void applyRunOptions(Platform& platform, RunOptions& options) {
  RunLimits limits;
  limits.frames = options.frames;
  limits.untilMs = options.untilMs;
  platform.setLimits(limits);
  // A time limit already bounds the virtual clock. A run with only --frames, or one relying on its
  // keys, still gets the guard of 60000 virtual ms.
  if (options.headless && !options.untilMs) platform.setStallGuard(kStallMs);
  platform.queueKeys(std::move(options.keys.keys));
}

}  // namespace qm
