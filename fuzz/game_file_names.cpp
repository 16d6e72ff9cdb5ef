// Game file names from scripts and files: matched without regard to case,
// never leading out of the game folder.
#include "support/fuzz_target.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
  using qm::fuzz::bytes;
  return {bytes("script\\mainscr.txt"), bytes("TILES\\title.bmp"), bytes("tiles/Title.bmp"),
          bytes("maps\\rpgmap.dat"),    bytes("..\\x"),            bytes("script\\..\\..\\x"),
          bytes("c:\\autoexec.bat"),    bytes("\\etc\\passwd"),    bytes("linkout\\secret.txt"),
          bytes("script\\\\x"),         bytes("tiles/../maps"),    bytes("maps\\new.dat")};
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("game_file_names"), seeds())
