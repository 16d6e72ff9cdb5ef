#pragma once
// --watch: the game files that start-up loads once (the map, the sheets and
// their palette, the portraits, the font, the clock file) are looked at
// again between passes, and one that changed is loaded again in place while
// the game's state stays. A file that fails to load leaves the old one in
// use and says why; the game goes on. (Scripts and pictures are read at
// every use anyway.)
#include <cstdint>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/game_state.h"
#include "core/run_context.h"
#include "files/checked_files.h"

namespace qm {

class LiveReload {
 public:
  // Takes the files as they are now, after start-up; `programName` leads
  // every message on standard error.
  LiveReload(Game& g, std::string programName);

  // Between two passes: every kCheckPasses passes, looks at the files.
  void betweenPasses(Game& g);
  // Looks at every file now and reloads what changed.
  void checkNow(Game& g);

  // Half a second of game time: a look costs a system call per file.
  static constexpr uint64_t kCheckPasses = 35;

  // One file a group is loaded from, with the bytes last acted on.
  struct WatchedFile {
    std::string name;
    size_t limit;
    SharedBytes seen;
    std::string failure;  // the last read failure told, until the file reads again
  };
  // Files that load together, and what loading them takes and changes.
  struct Group {
    std::vector<WatchedFile> files;
    void (*load)(Game& staged);
    void (*apply)(Game& g, Game& staged);
  };

 private:
  void check(Game& g, Group& group);
  void tell(Game& g, const std::string& message) const;

  std::vector<Group> groups_;
  std::string programName_;
  uint64_t passes_ = 0;
};

// The main loop with LiveReload between its passes; never returns normally.
[[noreturn]] void mainLoopWatchingFiles(Game& g, const char* programName, const PassBoundary& boundary = {});

}  // namespace qm
