// --load-state with a file of another game, a newer format, a FIFO that
// nobody writes and a damaged file: each refused, saying which.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/save_state_option_fixture.h"

namespace qm {
namespace {

using test::readText;
using test::runProgramToEnd;
using test::SaveStateOption;
using test::writeText;

// The fixture's SetUp has already saved a state from `game` into `saved`. Each case hands
// --load-state a different unsuitable file and expects exit code 2 with a message that starts with
// that file's path.
TEST_F(SaveStateOption, AnotherGameANewerFormatAndADamagedFileAreRefusedSayingWhich) {
  test::TempGameDir other;
  test::writeMinimalGame(other, "rem another game\r\n");
  for (const std::string name : {"font\\type02.bmp", "font\\type02.txt", "tiles\\title.bmp", "data\\date\\date.txt",
                                 "tiles\\tiles1.bsp", "tiles\\tiles2.bsp", "tiles\\tiles.pal", "maps\\rpgmap.dat",
                                 "tiles\\charhd01.bsp", "tiles\\charhd02.bsp"}) {
    std::vector<uint8_t> bytes = other.read(name);
    bytes.push_back(0);  // every file of the other game differs
    other.write(name, bytes);
  }
  test::ProgramResult r = run(other, {"--frames", "40", "--load-state", saved});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(saved + ": a saved state of another game"), std::string::npos) << r.output;

  std::string bytes = readText(saved);
  // Only this byte changes. The rest of the file, any stored checksum included, stays as it was,
  // yet the message expected below names the format and not the damage.
  bytes[8] = 9;  // the format number
  const std::string newer = work.real("newer.qmstate").string();
  writeText(newer, bytes);
  r = run(game, {"--frames", "40", "--load-state", newer});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(newer + ": saved in format 9 by version"), std::string::npos) << r.output;

  const std::string fifo = work.real("fifo.qmstate").string();
  // Opening a FIFO for reading normally blocks until a writer opens it. The program therefore has
  // to look at the kind of file first, or this run would hang instead of ending with code 2.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  r = run(game, {"--frames", "40", "--load-state", fifo});
  EXPECT_EQ(r.exitCode, 2) << "a FIFO nobody writes is refused, not waited on";
  EXPECT_NE(r.output.find(fifo + ": not a regular file"), std::string::npos) << r.output;

  bytes = readText(saved);
  // The state is read afresh, so the changed format number is gone. XOR with 0x10 flips one bit,
  // which alters the byte whatever its value and keeps the file's length.
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
  const std::string damaged = work.real("damaged.qmstate").string();
  writeText(damaged, bytes);
  r = run(game, {"--frames", "40", "--load-state", damaged});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find(damaged + ": damaged: its checksum does not match"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace qm
