#pragma once
// Saved states on disk: read with a size limit, written through the atomic
// writer, and kept per game in $XDG_DATA_HOME/quillmarsh/saves/GAME-ID/
// (~/.local/share without XDG_DATA_HOME; on Windows in the user's roaming
// application data, %APPDATA%\quillmarsh\saves\GAME-ID), never in the game folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "harness/save_state.h"

namespace qm {

using EnvironmentLookup = std::function<const char*(const char* name)>;

// The file's bytes; throws SaveStateError naming the file and the problem
// (missing, not a regular file, larger than any saved state).
std::vector<uint8_t> readSaveFile(const std::filesystem::path& path);
// The saved state read and checked; throws SaveStateError "FILE: problem".
SavedRun loadSaveFile(const std::filesystem::path& path);
// Throws std::runtime_error "FILE: cannot write the saved state (why)".
void writeSaveFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The game's name among saves: its folder's name made of lower-case letters,
// digits and "-" (at most 32 of them, "game" when none is left), "-", and 8 hex
// digits of a hash of the folder's canonical path, so that two games of one
// name keep their saves apart. "My Game!" in /home/a/games: "my-game-1f0c33e2".
std::string gameSaveId(const std::filesystem::path& gameDir);
// The folder of the game's saves; empty when neither XDG_DATA_HOME nor HOME is
// set (on Windows: when the system names no application data folder).
std::filesystem::path gameSaveFolder(const std::filesystem::path& gameDir, const EnvironmentLookup& env);
// That folder's parent as --help names it on this system.
extern const char* const kSavesFolderText;

// The file names in that folder: the automatic slot a run leaves when it ends,
// the quick slot and the numbered slots 1..4 of the window's keys.
inline constexpr const char* kContinueSlot = "continue.qmstate";
inline constexpr const char* kQuickSlot = "quick.qmstate";
std::string numberedSlot(int slot);

}  // namespace qm
