#pragma once
// Helpers of the install tests: installing the build into a temporary root,
// listing and fingerprinting what lies there, and running an installed
// program the way a player would, from a folder of their own.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {

// `cmake --install` of the build with prefix /usr under `root` (DESTDIR);
// every component when `component` is empty.
void installBuild(const std::filesystem::path& root, const std::string& component = "");

// Every file and link below `dir`, as paths relative to it.
std::set<std::string> filesBelow(const std::filesystem::path& dir);

// Type, permissions, size, time and a hash of the content of everything
// below `dir`: two equal snapshots mean nothing was written there.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::filesystem::path& dir);
// The paths that were added, removed or changed, one a line; empty when none.
std::string changesBetween(const Snapshot& before, const Snapshot& after);

// A player's surroundings: an unrelated working directory, and a home and
// user folders of their own, so that whatever a program writes lands there.
struct PlayerRoom {
  TempGameDir room;
  std::filesystem::path cwd() const { return room.path() / "work"; }
  std::map<std::string, std::string> env() const;
  PlayerRoom();
};

ToolRun runIn(const PlayerRoom& player, const std::filesystem::path& program, const std::vector<std::string>& args);

// The recorded walkthrough of the demo game, headless, to its end; the run
// writes its dump to `dump`.
std::vector<std::string> walkthroughArgs(const std::filesystem::path& dump);
// The dump of that walkthrough as the build tree plays it from the source's game folder.
std::string buildTreeWalkthrough();

}  // namespace qm::test
