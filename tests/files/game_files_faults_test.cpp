// A save that fails keeps the old file byte for byte, leaves no temporary
// file behind and ends with a message naming the file and the failure
// (game_files_disk_faults_test.cpp); what a failed save may leave behind is
// never taken for a game file.
#include <string>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "files/game_files.h"
#include "support/temp_game.h"

namespace qm {
namespace {

const std::string kOld = " 1 \r\n 2 \r\n 3 \r\n";

TEST(GameFilesFaults, TemporaryFilesAreNeverTakenForGameFiles) {
  test::TempGameDir dir;
  const std::string temp = ".rpgmap.dat.qmtmp-1-0123456789abcdef";
  dir.write("maps\\" + temp, kOld);
  GameFiles files(dir.path());
  EXPECT_FALSE(files.exists("maps\\rpgmap.dat"));
  for (const std::string& name : {"maps\\" + temp, std::string("MAPS\\.RPGMAP.DAT.QMTMP-1-0123456789ABCDEF")}) {
    SCOPED_TRACE(name);
    try {
      files.readAll(name, 1 << 20);
      ADD_FAILURE() << "a temporary file was read as a game file";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::FileAccess);
    }
  }
}

}  // namespace
}  // namespace qm
