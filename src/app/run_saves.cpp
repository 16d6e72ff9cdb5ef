#include "app/run_saves.h"

#include <cstdlib>
#include <iostream>

#include "core/printable_text.h"
#include "harness/save_files.h"
#include "platform/platform.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// The developer settings are the program's, not the game's: a saved state
// of the editor is no state of the game, and the other way round.
bool sameSettings(const GameState& s, const DeveloperSettings& d) {
  return s.editorMode == d.editorMode && s.convertTilesAtStart == d.convertTilesAtStart &&
         s.dottedPlayer == d.dottedPlayer && s.overlayColour == d.overlayColour && s.cameraLocked == d.cameraLocked &&
         s.speedFactor == d.speedFactor;
}

std::string namesText(const std::vector<std::string>& names) {
  constexpr size_t kShown = 3;
  std::string text;
  for (size_t i = 0; i < names.size() && i < kShown; ++i) text += (i ? ", " : "") + printableName(names[i]);
  if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
  return text;
}

}  // namespace

RunSaves::RunSaves(const RunOptions& options, const DeveloperSettings& settings, bool keepsContinueSlot,
                   const char* programName)
    : options_(options), settings_(settings), programName_(programName), writtenAt_(options.saveStateAt.size()) {
  const fs::path folder = gameSaveFolder(options.gameDir, std::getenv);
  if (keepsContinueSlot && !folder.empty()) continueSlot_ = folder / kContinueSlot;
  keepLast_ = !options.saveStateFile.empty() || !continueSlot_.empty();
}

std::optional<int> RunSaves::prepare() {
  fs::path file = options_.loadStateFile;
  if (options_.continueRun) {
    const fs::path folder = gameSaveFolder(options_.gameDir, std::getenv);
    std::error_code ec;
    if (folder.empty() || !fs::exists(folder / kContinueSlot, ec)) {
      std::cerr << programName_ << ": no run of this game to continue; it starts anew\n";
      return std::nullopt;
    }
    file = folder / kContinueSlot;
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
    saved_.reset();
    return 2;
  }
  const GameComparison game = compareWithGame(*saved_, GameFiles(options_.gameDir));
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

void RunSaves::resume(GameState& g) {
  // Read again through the run's own files, which note what they read, so
  // that a state saved next names the game as this one did.
  compareWithGame(*saved_, g.platform->files());
  restoreSavedRun(g, std::move(*saved_));
  saved_.reset();
}

PassBoundary RunSaves::boundary() {
  if (!keepLast_ && options_.saveStateAt.empty()) return {};
  return [this](GameState& g) { atBoundary(g); };
}

void RunSaves::atBoundary(GameState& g) {
  for (size_t i = 0; i < options_.saveStateAt.size(); ++i) {
    if (writtenAt_[i] || options_.saveStateAt[i].pass != g.passesCompleted) continue;
    writtenAt_[i] = true;
    if (!write(options_.saveStateAt[i].file, saveState(g))) failed_ = true;
  }
  if (keepLast_) keepStateInto(g, last_);
}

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
    } else if (!write(options_.saveStateFile, last_)) {
      failed_ = true;
    }
  }
  // The automatic slot is a convenience: a failure is told, the run's exit stays.
  if (!continueSlot_.empty() && !last_.empty()) write(continueSlot_, last_);
  return !failed_;
}

}  // namespace qm
