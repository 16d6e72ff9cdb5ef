// A game folder this user may not search: reading and writing in it end with
// a message saying so.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "files/game_file_errors.h"
#include "files/game_files.h"
#include "support/other_user.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::readingFails;

// A folder loses its search permission, and one read and one write inside it are tried as an
// ordinary user. Both messages are kept in strings and compared only after the user and the
// permissions are back.
TEST(GameFileReads, FolderWithoutSearchPermissionIsCalledSo) {
  test::TempGameDir dir;
  dir.write("tiles\\title.bmp", "BM");
  // Without an execute bit the folder's names may still be listed, but no file in it can be
  // reached.
  fs::permissions(dir.path() / "tiles", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  std::string reading, writing;
  {
    test::AsOrdinaryUser user(dir.path());
    const GameFiles files(dir.path());
    reading = readingFails(files, "tiles\\title.bmp");
    try {
      files.writeAtomically("tiles\\tiles.pal", {});
    } catch (const FatalError& e) {
      writing = e.what();
    }
  }
  // Restored before the checks, so that the temporary folder can be emptied even if one fails.
  fs::permissions(dir.path() / "tiles", fs::perms::owner_all);
  const std::string why = " (a folder on the way cannot be searched (" + std::string(std::strerror(EACCES)) + "))";
  EXPECT_EQ(reading, "file access error: tiles\\title.bmp" + why);
  EXPECT_EQ(writing, "file access error: tiles\\tiles.pal (" + std::string(std::strerror(EACCES)) + ")");
}

}  // namespace
}  // namespace qm
