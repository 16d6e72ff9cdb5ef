// Temporaries left by ended processes, and links planted among them, are
// removed without being followed; the parent's, which still runs, stays.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "files/atomic_writer.h"
#include "files/written_files.h"
#include "support/ended_process.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::contentOf;
using test::endedProcess;
using test::put;
using test::temporaryName;

TEST(AtomicWriter, TemporariesOfEndedProcessesAreRemovedUnfollowed) {
  test::TempGameDir dir, outside;
  put(outside.path() / "victim", "untouched");
  const pid_t ended = endedProcess();
  const fs::path staleFile = dir.path() / temporaryName("map", ended);
  put(staleFile, "half a map");
  const fs::path plantedLink = dir.path() / temporaryName("map", ended, "fedcba9876543210");
  fs::create_symlink(outside.path() / "victim", plantedLink);
  // A process that still runs may be writing the same file right now.
  const fs::path live = dir.path() / temporaryName("map", ::getppid());
  put(live, "being written");
  // No process has an id this large.
  const fs::path impossible = dir.path() / ".map.qmtmp-99999999999999999999999-0123456789abcdef";
  put(impossible, "from nowhere");
  const fs::path otherFile = dir.path() / temporaryName("other", ended);
  put(otherFile, "another file's");

  writeFileAtomically(dir.path() / "map", bytesOf("whole map"), SpecialTargets::Refuse);
  EXPECT_FALSE(fs::exists(fs::symlink_status(staleFile)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(plantedLink)));
  EXPECT_FALSE(fs::exists(impossible));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(otherFile));
  EXPECT_EQ(contentOf(outside.path() / "victim"), "untouched");
  EXPECT_EQ(contentOf(dir.path() / "map"), "whole map");
}

}  // namespace
}  // namespace qm
