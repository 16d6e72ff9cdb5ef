/*
 * Adds the saved-state options to a program's command line and, once it is parsed, checks them and
 * completes RunOptions. Single values go straight into the options, while the PASS FILE pairs wait
 * as plain words in SaveStateOptions until takeSaveStateOptions turns them into numbers and names.
 * The two functions therefore belong on either side of the parse.
 */
#include "harness/save_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

#include "files/atomic_writer.h"
#include "harness/command_line.h"
#include "harness/save_files.h"

namespace qm {

namespace {

// Prints the reason and gives exit code 2, so a check can refuse in a single return.
std::optional<int> refused(const char* programName, const std::string& what) {
  std::cerr << programName << ": " << what << "\n";
  return 2;
}

}  // namespace

void addSaveStateOptions(CLI::App& app, RunOptions& out, SaveStateOptions& taken) {
  // Puts the window's keys in front of the footer already there, so the caller has to set its own
  // footer before this call; one set later would replace both.
  app.footer("In a window, F6 saves into the quick slot and F8 loads it, Shift+F1..F4 save into slots 1 to 4 and "
             "F1..F4 load them (in " + std::string(kSavesFolderText) +
             "), F9 shows the state panel, F10 fast-forwards, "
             "F11 switches to full screen, F12 takes a screenshot.\n" +
             app.get_footer());
  app.add_option("--load-state", out.loadStateFile, "start the run from a saved state")
      ->type_name("FILE")
      ->check(pathName())
      ->check(existingFile());
  app.add_option("--save-state", out.saveStateFile, "when the run ends, write the state of its last pass boundary")
      ->type_name("FILE")
      ->check(pathName());
  // Each use takes two words, and all uses gather in one flat list: "--save-state-at 10 a
  // --save-state-at 20 b" leaves 10, a, 20, b.
  app.add_option("--save-state-at", taken.saveAtWords,
                 "write the state at the end of main-loop pass PASS (counted from the start of the game; repeatable)")
      ->type_name("PASS FILE")
      ->type_size(2)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_flag("--continue", out.continueRun,
               "start from the state the game's last run in a window ended in (its automatic slot)");
}

std::optional<int> takeSaveStateOptions(const SaveStateOptions& taken, RunOptions& out, const char* programName) {
  if (out.continueRun && !out.loadStateFile.empty())
    return refused(programName, "--continue starts from the game's automatic slot: give it or --load-state, not both");
  const std::vector<std::string>& words = taken.saveAtWords;
  // Steps through the list in pairs, the pass at i and its file at i + 1.
  for (size_t i = 0; i + 1 < words.size(); i += 2) {
    const std::string& pass = words[i];
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(pass.data(), pass.data() + pass.size(), n);
    // The whole word must be the number: "12x" stops before the x, "-3" yields no digits and an
    // overlong number is out of range. Zero is refused because passes count from 1.
    if (pass.empty() || ec != std::errc() || end != pass.data() + pass.size() || n == 0)
      return refused(programName, "--save-state-at PASS: expected a whole number of 1 or more, found \"" + pass + "\"");
    if (words[i + 1].empty()) return refused(programName, "--save-state-at: the file name is empty");
    // Nothing is sorted or merged, so a pass named twice keeps both of its files.
    out.saveStateAt.push_back({n, words[i + 1]});
  }
  // Gathered once every pair has been read, so a malformed PASS is reported before any path is
  // tested.
  std::vector<std::string> files;
  if (!out.saveStateFile.empty()) files.push_back(out.saveStateFile);
  for (const SaveAtPass& at : out.saveStateAt) files.push_back(at.file);
  // Checked before anything starts, as every output is.
  for (const std::string& file : files)
    if (const std::string problem = outputProblem(pathFromUtf8(file), SpecialTargets::WriteInto); !problem.empty())
      return refused(programName, file + ": cannot write the saved state (" + problem + ")");
  return std::nullopt;
}

}  // namespace qm
