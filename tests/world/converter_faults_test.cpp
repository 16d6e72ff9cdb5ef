// The converter on a disk that fills up: the files it writes stay the old
// set, whole, never a mix of old and new files nor a part of one.
#include <cerrno>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "files/atomic_writer.h"
#include "support/disk_faults.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheet_conversion.h"
#include "world/sheets.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const char* const kWritten[] = {"tiles\\tiles.pal",    "tiles\\tiles1.bsp",  "tiles\\tiles2.bsp",  "tiles\\stats.bsp",
                                "tiles\\Charhd01.bsp", "tiles\\Charhd02.bsp", "tiles\\Charhd03.bsp", "tiles\\stats.pal"};

using Files = std::map<std::string, std::vector<uint8_t>>;

Files filesOf(const test::TempGameDir& dir) {
  Files out;
  for (const char* name : kWritten) out[name] = dir.read(name);
  return out;
}

// A minimal game whose sheet pictures differ from the sheets it ships, so
// that old and new files can be told apart.
void writeGame(const test::TempGameDir& dir) {
  test::writeMinimalGame(dir);
  std::vector<uint8_t> picture(320 * 400);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(200 + i % 13);
  dir.write("tiles\\tiles.bmp", test::makeBmp8(320, 400, picture));
}

TEST(ConverterFaults, DiskFillingMidConversionLeavesTheOldSet) {
  test::HeadlessGame reference;
  writeGame(reference.dir);
  const Files before = filesOf(reference.dir);
  convertSheets(reference.g());
  const Files after = filesOf(reference.dir);
  size_t total = 0;
  for (const auto& [name, bytes] : after) {
    ASSERT_NE(bytes, before.at(name)) << name << " is the same before and after: the test cannot tell them apart";
    total += bytes.size();
  }

  for (size_t room : {size_t{0}, size_t{100}, size_t{70000}, total / 2, total - 1}) {
    SCOPED_TRACE(room);
    test::HeadlessGame game;
    writeGame(game.dir);
    {
      test::ScopedWriteCalls full(test::diskFullAfter(room));
      try {
        convertSheets(game.g());
        ADD_FAILURE() << "the conversion did not fail";
      } catch (const FatalError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::FileAccess);
      }
    }
    for (const auto& [name, bytes] : filesOf(game.dir)) EXPECT_TRUE(bytes == before.at(name)) << name << " changed";
    for (const auto& entry : fs::directory_iterator(game.dir.path() / "tiles"))
      EXPECT_FALSE(isWriterTemporary(entry.path().filename().string())) << entry.path();
  }
}

TEST(ConverterFaults, ARenameFailingAnywhereLeavesTheOldSet) {
  // The palettes must go with the sheets: no rename may leave some files new.
  test::HeadlessGame reference;
  writeGame(reference.dir);
  const Files before = filesOf(reference.dir);
  for (size_t k = 1; k <= std::size(kWritten); ++k) {
    SCOPED_TRACE(testing::Message() << "rename " << k << " fails");
    test::HeadlessGame game;
    writeGame(game.dir);
    {
      test::ScopedWriteCalls failing(test::renameFailingAt(k, EIO));
      EXPECT_THROW(convertSheets(game.g()), FatalError);
    }
    for (const auto& [name, bytes] : filesOf(game.dir)) EXPECT_TRUE(bytes == before.at(name)) << name << " changed";
    for (const auto& entry : fs::directory_iterator(game.dir.path() / "tiles"))
      EXPECT_FALSE(isWriterTemporary(entry.path().filename().string())) << entry.path();
  }
}

}  // namespace
}  // namespace qm
