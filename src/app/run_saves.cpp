/*
 * Carries saved states into and out of one run. prepare checks the state to start from and holds
 * it in saved_ until resume moves it into the game. Between passes atBoundary writes the states
 * due at that pass, answers a waiting key request, and then refreshes last_, which finish seals
 * and writes out. So prepare comes before resume, and finish after the last boundary. A requested
 * state that cannot be written sets failed_ and so reaches finish's result, while trouble with a
 * key's request only becomes a notice and the run goes on.
 */
#include "app/run_saves.h"

#include <cstdlib>
#include <iostream>

#include "core/printable_text.h"
#include "files/unicode_paths.h"
#include "harness/save_files.h"
#include "platform/platform.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// The developer settings are the program's, not the game's: a saved state
// of the editor is no state of the game, and the other way round.
bool sameSettings(const Game& s, const DeveloperSettings& d) {
  // The fields are compared one by one: a setting left out here would not keep a state from
  // loading.
  return s.editorMode == d.editorMode && s.convertTilesAtStart == d.convertTilesAtStart &&
         s.dottedPlayer == d.dottedPlayer && s.overlayColour == d.overlayColour && s.cameraLocked == d.cameraLocked &&
         s.speedFactor == d.speedFactor;
}

// Names at most three files: five names give "a, b, c and 2 more", and an empty list gives an
// empty text.
std::string namesText(const std::vector<std::string>& names) {
  constexpr size_t kShown = 3;
  std::string text;
  for (size_t i = 0; i < names.size() && i < kShown; ++i) text += (i ? ", " : "") + printableName(names[i]);
  if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
  return text;
}

}  // namespace

// options is kept by reference and must outlive this object; settings is copied.
RunSaves::RunSaves(const RunOptions& options, const DeveloperSettings& settings, bool keepsContinueSlot,
                   const char* programName)
    : options_(options), settings_(settings), programName_(programName), writtenAt_(options.saveStateAt.size()) {
  folder_ = gameSaveFolder(pathFromUtf8(options.gameDir), std::getenv);
  // An empty folder_ leaves continueSlot_ empty too, so that a run without a data folder keeps no
  // automatic slot.
  if (keepsContinueSlot && !folder_.empty()) continueSlot_ = folder_ / kContinueSlot;
  // The state is kept at each boundary only when finish has somewhere to write it.
  keepLast_ = !options.saveStateFile.empty() || !continueSlot_.empty();
  answersKeys_ = !options.headless;
}

std::optional<int> RunSaves::prepare() {
  fs::path file = pathFromUtf8(options_.loadStateFile);
  // --continue goes before --load-state: without a slot the run starts anew and a file named by
  // the other option is not looked at.
  if (options_.continueRun) {
    // With an error code a lookup that fails counts as no slot, where the plain overload would
    // throw.
    std::error_code ec;
    if (folder_.empty() || !fs::exists(folder_ / kContinueSlot, ec)) {
      std::cerr << programName_ << ": no run of this game to continue; it starts anew\n";
      return std::nullopt;
    }
    file = folder_ / kContinueSlot;
  }
  if (file.empty()) return std::nullopt;
  try {
    saved_ = loadSaveFile(file);
  } catch (const SaveStateError& e) {
    std::cerr << programName_ << ": " << e.what() << "\n";
    return 2;
  }
  if (!sameSettings(*saved_->state, settings_)) {
    std::cerr << programName_ << ": " << file.string() << ": saved by a program of other developer settings ("
              << (saved_->state->editorMode ? "the editor" : "the game") << "), not loaded\n";
    // Dropped so that resumes() does not offer a state that was refused.
    saved_.reset();
    return 2;
  }
  // No Game is at hand here, so the comparison reads through a GameFiles of its own.
  const GameComparison game = compareWithGame(*saved_, GameFiles(pathFromUtf8(options_.gameDir)));
  if (game.kind == GameComparison::Another) {
    std::cerr << programName_ << ": " << file.string() << ": a saved state of another game: none of the "
              << saved_->gameFiles.size() << " files it was made with (" << namesText(game.changed)
              << ") is in " << options_.gameDir << " as it was\n";
    saved_.reset();
    return 2;
  }
  if (game.kind == GameComparison::Changed)
    std::cerr << programName_ << ": warning: " << file.string() << ": the game has changed since this state was saved ("
              << namesText(game.changed) << "); it goes on\n";
  return std::nullopt;
}

void RunSaves::resume(Game& g) {
  // Read again through the run's own files, which note what they read, so
  // that a state saved next names the game as this one did.
  compareWithGame(*saved_, g.run.platform->files());
  restoreSavedRun(g, std::move(*saved_));
  // Moving out of the optional leaves it engaged; the reset is what makes resumes() false from
  // here on.
  saved_.reset();
  // The automatic slot holds the keys that ended the run, Esc among them.
  if (options_.continueRun) g.run.platform->letGoOfKeys(g.keyDown);
}

PassBoundary RunSaves::boundary() {
  if (!keepLast_ && !answersKeys_ && options_.saveStateAt.empty()) return {};
  // The function holds this, so the RunSaves must outlive the loop that calls it.
  return [this](Game& g) { atBoundary(g); };
}

void RunSaves::atBoundary(Game& g) {
  for (size_t i = 0; i < options_.saveStateAt.size(); ++i) {
    // Each entry is written at most once, even if the same pass count comes up again after a load.
    if (writtenAt_[i] || options_.saveStateAt[i].pass != g.run.passesCompleted) continue;
    // Marked before the write, so that a failed write is neither tried again nor reported by
    // finish as a pass not reached.
    writtenAt_[i] = true;
    if (!write(pathFromUtf8(options_.saveStateAt[i].file), saveState(g))) failed_ = true;
  }
  if (std::optional<SaveRequest> request = g.run.platform->takeSaveRequest()) answer(g, *request);
  // Kept after the request is answered, so that a state loaded just now is the one last_ holds.
  if (keepLast_) keepStateInto(g, last_);
}

void RunSaves::answer(Game& g, const SaveRequest& request) {
  const std::string slot = !request.file.empty() ? "the file"
                           : request.slot == 0    ? "the quick slot"
                                                  : "slot " + std::to_string(request.slot);
  std::string notice;
  // Outside a recording, a request that names a file is loaded straight from it and needs no save
  // folder.
  if (!request.file.empty() && options_.recordFile.empty()) {
    notice = loadInto(g, request.file) + " " + slot;
  } else if (folder_.empty()) {
    notice = "no folder for saved states (neither XDG_DATA_HOME nor HOME is set)";
  } else {
    const fs::path path = folder_ / (request.slot == 0 ? std::string(kQuickSlot) : numberedSlot(request.slot));
    if (request.kind == SaveRequest::Save)
      notice = write(path, saveState(g)) ? "saved into " + slot : slot + " not saved (see the terminal)";
    else if (!options_.recordFile.empty())
      notice = "no loading while --record writes the run: its replay would not play what was shown";
    else
      notice = loadInto(g, path) + " " + slot;
  }
  g.run.platform->showNotice(notice);
}

// Returns the front half of a notice, which answer completes: "nothing saved in" becomes "nothing
// saved in slot 3". The checks all come before restoreSavedRun, so a refused state is never put
// into g.
std::string RunSaves::loadInto(Game& g, const fs::path& path) {
  std::optional<SavedRun> run;
  try {
    run = loadSaveFile(path);
  } catch (const SaveStateError& e) {
    std::cerr << programName_ << ": " << e.what() << "\n";
    std::error_code ec;
    // The loader throws the same error type for both cases, so the file's presence tells a bad
    // save from an empty slot.
    return fs::exists(path, ec) ? "could not load (see the terminal)" : "nothing saved in";
  }
  if (!sameSettings(*run->state, settings_)) return "a state of another program in";
  const GameComparison game = compareWithGame(*run, g.run.platform->files());
  if (game.kind == GameComparison::Another) return "a state of another game in";
  restoreSavedRun(g, std::move(*run));
  g.run.platform->letGoOfKeys(g.keyDown);
  return game.kind == GameComparison::Changed ? "loaded (the game has changed since)" : "loaded";
}

// Turns a failed write into false after printing why; the caller decides whether it counts against
// the run.
bool RunSaves::write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  try {
    writeSaveFile(path, bytes);
    return true;
  } catch (const std::exception& e) {
    std::cerr << programName_ << ": " << e.what() << "\n";
    return false;
  }
}

bool RunSaves::finish() {
  // Sealed once here and not at every boundary; both writes of last_ below come after it. It is
  // empty when no boundary was reached.
  if (!last_.empty()) sealState(last_);
  for (size_t i = 0; i < options_.saveStateAt.size(); ++i) {
    if (writtenAt_[i]) continue;
    std::cerr << programName_ << ": " << options_.saveStateAt[i].file << ": not written: the run did not reach the end of pass "
              << options_.saveStateAt[i].pass << "\n";
    failed_ = true;
  }
  if (!options_.saveStateFile.empty()) {
    if (last_.empty()) {
      std::cerr << programName_ << ": " << options_.saveStateFile
                << ": not written: the run ended before its first pass\n";
      failed_ = true;
    } else if (!write(pathFromUtf8(options_.saveStateFile), last_)) {
      failed_ = true;
    }
  }
  // The automatic slot is a convenience: a failure is told, the run's exit stays.
  if (!continueSlot_.empty() && !last_.empty()) write(continueSlot_, last_);
  return !failed_;
}

}  // namespace qm
