#pragma once
// Saved states: everything that decides what the game does next, taken
// between two passes of the main loop, as bytes. Loading them into a fresh
// run and going on with the same keys plays what the run saved would have
// played. The bytes carry a versioned header, a checksum, the version of the
// program that wrote them and the game files the run had read (name, size,
// hash); every value is checked as it is read.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/run_context.h"
#include "harness/save_bytes.h"
#include "platform/platform.h"

namespace qm {

// The format this program writes and the newest it reads.
constexpr uint32_t kSaveFormat = 1;
// No saved state is larger: the game's tables take under half a megabyte,
// and only a run told millions of script problems takes more.
constexpr size_t kLargestSave = size_t{256} << 20;

struct SavedRun {
  uint32_t format = kSaveFormat;
  std::string engineVersion;
  std::map<std::string, FileReadRecord> gameFiles;  // the files the run had read
  PlatformSnapshot platform;
  std::unique_ptr<Game> state = std::make_unique<Game>();  // without platform, trace or caches
};

// The state of `g` and of its platform now (between two passes).
std::vector<uint8_t> saveState(const Game& g);
// The same into `out`, whose room is reused, without its checksum: the run
// keeps its last pass boundary so, and seals it when it writes it.
void keepStateInto(const Game& g, std::vector<uint8_t>& out);
// Puts the length and checksum into a state kept by keepStateInto (into
// the place they take after this program's header).
void sealState(std::vector<uint8_t>& kept);
// Throws SaveStateError saying what is wrong: not a saved state, a newer
// format, a damaged file, a value out of its range.
SavedRun readSaveState(std::span<const uint8_t> bytes);

// How the game folder compares with the files the saved run had read.
struct GameComparison {
  enum Kind { Same, Changed, Another } kind = Same;
  std::vector<std::string> changed;  // Changed: the names that differ or are gone
};
// An Another game is one in which no file the saved run read is found as it was.
GameComparison compareWithGame(const SavedRun& run, const GameFiles& files);

// Puts the saved run into `g` and its platform, which stay those of this run;
// the caches (prepared scripts, the world picture) start empty.
void restoreSavedRun(Game& g, SavedRun&& run);

}  // namespace qm
