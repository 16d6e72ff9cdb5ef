// Sheet pictures as ImageMagick, Pillow and netpbm write them, through the
// real converter: either the sheets show the pixels ImageMagick decodes
// from the file, or the picture is refused by name with a command that
// makes a usable one, and every file the converter writes stays as it was.
#include <gtest/gtest.h>

#include <map>

#include "gfx/palette.h"
#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/picture_writers.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Everything the converter writes, for both source pictures, so a refusal that comes after part of
// the work is done still shows up as a difference.
const char* const kOutputs[] = {"tiles\\tiles.pal",    "tiles\\tiles1.bsp",  "tiles\\tiles2.bsp",  "tiles\\stats.bsp",
                                "tiles\\Charhd01.bsp", "tiles\\Charhd02.bsp", "tiles\\Charhd03.bsp", "tiles\\stats.pal"};

std::map<std::string, std::vector<uint8_t>> outputsOf(const TempGameDir& dir) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const char* name : kOutputs) out[name] = dir.read(name);
  return out;
}

// Diagonal bands of `colours` distinct colours.
std::vector<Rgb8> bands(int width, int height, int colours) {
  std::vector<Rgb8> p;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Red alone tells the colours apart: 37 is odd, so c * 37 % 256 differs for every c below
      // 256. In the blue term the remainder turns negative from c = 20 on, where -5 is stored as
      // 251.
      const int c = (x / 7 + y / 5) % colours;
      p.push_back({static_cast<uint8_t>(c * 37 % 256), static_cast<uint8_t>((c * 91 + 40) % 256),
                   static_cast<uint8_t>((255 - c * 13) % 256)});
    }
  return p;
}

// Chooses how far a case goes. Converted compares the sheets at once, the first two refusals run
// the suggested command and convert again, and RefusedResize stops after the message is checked.
enum class Outcome {
  Converted,
  RefusedKeepingColours,  // its suggested command keeps its colours: then the sheets show them
  RefusedMapping,         // its suggested command maps it to the game's palette
  RefusedResize,          // it must be drawn anew
};

// The command has {in} for the source picture and {out} for the sheet to write. The number of
// colours matters as much as the command, since some writers choose the bit depth by it.
struct SheetCase {
  const char* label;
  std::string command;
  int width = 320, height = 400, colours = 40;
  Outcome outcome;
};

// Without "-compress none" the same command gives the RLE8 case below, which is refused.
const std::string kPaletteBmp3 = "convert {in} -type Palette -colors 256 -compress none BMP3:{out}";

// Several cases share a command and differ only in their colours: kPaletteBmp3 gives 8 bits for 40
// colours, 4 bits for 6 and 1 bit for 2. Only uncompressed 8-bit pictures of 320 x 400 are
// expected to convert, and even those are refused with a 124-byte header or a short colour table.
const std::vector<SheetCase> kCases = {
    {"ImageMagick 8 bits", kPaletteBmp3, 320, 400, 40, Outcome::Converted},
    {"ImageMagick 8 bits, 12-byte header", "convert {in} -type Palette -colors 256 -compress none BMP2:{out}", 320,
     400, 40, Outcome::Converted},
    {"ImageMagick 4 bits", kPaletteBmp3, 320, 400, 6, Outcome::RefusedKeepingColours},
    {"ImageMagick 1 bit", kPaletteBmp3, 320, 400, 2, Outcome::RefusedKeepingColours},
    {"ImageMagick RLE8", "convert {in} -type Palette -colors 256 BMP3:{out}", 320, 400, 40,
     Outcome::RefusedKeepingColours},
    {"ImageMagick 124-byte header", "convert {in} -type Palette -colors 256 -compress none BMP:{out}", 320, 400, 40,
     Outcome::RefusedKeepingColours},
    {"ImageMagick 24 bits", "convert {in} -type TrueColor BMP3:{out}", 320, 400, 40, Outcome::RefusedMapping},
    {"ImageMagick 32 bits", "convert {in} -type TrueColorAlpha BMP:{out}", 320, 400, 40, Outcome::RefusedMapping},
    {"ImageMagick 320 x 200", kPaletteBmp3, 320, 200, 40, Outcome::RefusedResize},
    {"Pillow 8 bits", pillow("Image.open(sys.argv[1]).quantize(256).save(sys.argv[2], \"BMP\")"), 320, 400, 40,
     Outcome::Converted},
    {"Pillow short colour table",
     pillow("Image.open(sys.argv[1]).quantize(40).save(sys.argv[2] + \".png\"); "
            "Image.open(sys.argv[2] + \".png\").save(sys.argv[2], \"BMP\")"),
     320, 400, 40, Outcome::RefusedKeepingColours},
    {"Pillow 24 bits", pillow("Image.open(sys.argv[1]).save(sys.argv[2], \"BMP\")"), 320, 400, 40,
     Outcome::RefusedMapping},
    {"Pillow 32 bits", pillow("Image.open(sys.argv[1]).convert(\"RGBA\").save(sys.argv[2], \"BMP\")"), 320, 400, 40,
     Outcome::RefusedMapping},
    {"netpbm 8 bits", "ppmtobmp {in} > {out}", 320, 400, 40, Outcome::Converted},
    {"netpbm 8 bits, 12-byte header", "ppmtobmp -os2 {in} > {out}", 320, 400, 40, Outcome::Converted},
    {"netpbm 4 bits", "ppmtobmp {in} > {out}", 320, 400, 6, Outcome::RefusedKeepingColours},
    {"netpbm 24 bits", "ppmtobmp -bpp 24 {in} > {out}", 320, 400, 40, Outcome::RefusedMapping},
};

// The game directory holds what the converter reads and writes; the work directory keeps the
// source picture and the other program's sheet apart from it.
class SheetCorpus : public ::testing::Test {
 protected:
  HeadlessGame game;
  TempGameDir work;

  void SetUp() override { writeMinimalGame(game.dir); }

  // Keeps the error output along with the exit code, because the tests read the refusals and
  // warnings in it.
  ToolRun convert() {
    return runTool(builtProgram("quillmarsh-convert"),
                   {"--headless", "--game-dir", game.dir.path().string(), "--frames", "1"});
  }

  // What the converted sheets show, pixel by pixel, as 6-bit colours.
  std::vector<int32_t> sheetColours() {
    Palette palette{};
    readPaletteFile(game.g(), "tiles\\tiles.pal", palette);
    std::vector<int32_t> shown;
    for (const char* sheet : {"tiles\\tiles1.bsp", "tiles\\tiles2.bsp"}) {
      const std::vector<uint8_t> bytes = game.dir.read(sheet);
      // Skips the 7 header bytes. The upper half is read before the lower, so the colours come out
      // in the picture's row order, 2 * 63999 of them.
      for (size_t i = 7; i < bytes.size(); ++i) shown.push_back(palette[bytes[i]]);
    }
    return shown;
  }

  // The sheets show what ImageMagick decodes (all but each half's last pixel, which a sheet file leaves out).
  void expectSheetsShow(const std::vector<Rgba8>& decoded) {
    const std::vector<int32_t> shown = sheetColours();
    ASSERT_EQ(decoded.size(), 320u * 400u);
    // Both sizes must hold before the loop, which indexes one list by positions in the other.
    ASSERT_EQ(shown.size(), 2u * 63999u);
    size_t wrong = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
      if (i % 64000 == 63999) continue;
      const Rgba8& d = decoded[i];
      // From the second half on, shown is one entry behind, because pixel 63999 is missing from
      // it: decoded pixel 64000 is compared with shown[63999]. Dividing by 4 brings the 8-bit
      // channels down to the palette's six bits.
      wrong += shown[i - i / 64000] != joinColour(d.r / 4, d.g / 4, d.b / 4);
    }
    EXPECT_EQ(wrong, 0u);
  }

  // Runs the last quillmarsh-bmp command the message suggests, with the built tool.
  void runSuggestedCommand(const std::string& message) {
    const size_t at = message.rfind("quillmarsh-bmp ");
    // The suggestion stands in brackets, so the last closing bracket ends its arguments.
    const size_t end = message.rfind(')');
    ASSERT_NE(at, std::string::npos) << message;
    ASSERT_GT(end, at) << message;
    // 15 is the length of "quillmarsh-bmp " with its space.
    const std::string args = message.substr(at + 15, end - at - 15);
    // The command must be ready to run, with real file names and no SHEET left to fill in.
    ASSERT_EQ(args.find("SHEET"), std::string::npos) << message;
    // The arguments reach the shell just as the message prints them, so any quoting they need must
    // come from the message itself.
    const std::string command = "'" + builtProgram("tools/bmp/quillmarsh-bmp") + "' " + args + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
};

TEST_F(SheetCorpus, OtherProgramsSheetsConvertAsTheyShowOrAreRefusedWithACommandThatMendsThem) {
  QM_LINUX_ONLY("ImageMagick, Pillow and netpbm, run through the shell");
  for (const SheetCase& c : kCases) {
    SCOPED_TRACE(c.label);
    writePpm(work.real("source.ppm"), c.width, c.height, bands(c.width, c.height, c.colours));
    const std::vector<uint8_t> sheet = writtenBy(c.command, work.real("source.ppm"), work.real("sheet.bmp"));
    ASSERT_FALSE(sheet.empty());
    const std::vector<Rgba8> decoded = decodedByImageMagick(work.real("sheet.bmp"));
    writeMinimalGame(game.dir);  // the old set, every time
    game.dir.write("tiles\\tiles.bmp", sheet);
    // Taken after the reset, since an earlier case may have converted its own sheet into these
    // files.
    const auto before = outputsOf(game.dir);

    const ToolRun run = convert();
    if (c.outcome == Outcome::Converted) {
      ASSERT_EQ(run.exitCode, 0) << run.err;
      expectSheetsShow(decoded);
      continue;
    }
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("tiles\\tiles.bmp ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("quillmarsh-bmp"), std::string::npos) << run.err;
    EXPECT_TRUE(outputsOf(game.dir) == before) << "a refused sheet changed the converter's files";
    if (c.outcome == Outcome::RefusedResize) {
      EXPECT_NE(run.err.find("320 x 400"), std::string::npos) << run.err;
      continue;
    }
    runSuggestedCommand(run.err);
    const ToolRun again = convert();
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The decoded pixels are still those of the refused picture, so this shows that mending it
    // lost no colour. A mapped picture may change its colours and only has to convert.
    if (c.outcome == Outcome::RefusedKeepingColours) expectSheetsShow(decoded);
  }
}

TEST_F(SheetCorpus, TopDownSheetIsRefused) {
  std::vector<uint8_t> sheet = makeBmp8(320, 400, std::vector<uint8_t>(320 * 400, 9));
  const uint32_t height = static_cast<uint32_t>(-400);
  // The height is the 32-bit field at byte 22 of a BMP, low byte first. -400 is 0xFFFFFE70, stored
  // as 70 FE FF FF.
  for (int k = 0; k < 4; ++k) sheet[22 + static_cast<size_t>(k)] = static_cast<uint8_t>(height >> (8 * k));
  game.dir.write("tiles\\stats.bmp", sheet);
  // Only the stats picture is bad here, yet the tiles files are compared as well: the good picture
  // must not be converted into changed files before the refusal.
  const auto before = outputsOf(game.dir);
  const ToolRun run = convert();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("tiles\\stats.bmp (a top-down (negative height) picture of 320 x 400"), std::string::npos) << run.err;
  EXPECT_TRUE(outputsOf(game.dir) == before);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// The demo game's sheet as a pixel editor saves it (an indexed PNG, black
// at entries 0 and 1), made a BMP by the documented ImageMagick command and
// by quillmarsh-bmp.
TEST(SheetColours, MergedKeyColourIsWarnedOfAndTheProjectsToolKeepsTheSheets) {
  QM_LINUX_ONLY("ImageMagick, Pillow and netpbm, run through the shell");
  TempGameDir game, work;
  fs::copy(fs::path(QM_SOURCE_DIR) / "game", game.path(), fs::copy_options::recursive);
  // Read before the first conversion, which writes this file again.
  const std::vector<uint8_t> shipped = game.read("tiles\\tiles1.bsp");
  // Both ways back to a BMP start from this one PNG, so any difference between them comes from the
  // tool used.
  writtenBy(pillow("Image.open(sys.argv[1]).save(sys.argv[2])"), game.real("tiles\\tiles.bmp"),
            work.real("sheet.png"));
  auto convert = [&] {
    return runTool(builtProgram("quillmarsh-convert"), {"--headless", "--game-dir", game.path().string(), "--frames", "1"});
  };

  const ToolRun own = runTool(builtProgram("tools/bmp/quillmarsh-bmp"),
                              {work.real("sheet.png").string(), game.real("tiles\\tiles.bmp").string()});
  ASSERT_EQ(own.exitCode, 0) << own.err;
  ToolRun run = convert();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Silence matters here: a warning would also leave the exit code at 0.
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(game.read("tiles\\tiles1.bsp") == shipped);

  // ImageMagick merges the two black entries, so pixels that used entry 1 now use entry 0 and
  // would be taken for the key colour.
  writtenBy("convert {in} -type Palette -colors 256 -compress none BMP3:{out}", work.real("sheet.png"),
            game.real("tiles\\tiles.bmp"));
  run = convert();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The converter compares with the tiles.pal already in place, left by the conversion above. The
  // merge is only warned of, and the run still succeeds.
  EXPECT_NE(run.err.find("warning: tiles\\tiles.bmp: colours of the old tiles\\tiles.pal are at other entries: 1 -> 0 "
                         "#000000 (now the key colour"),
            std::string::npos)
      << run.err;
}

// A key colour at another entry is accepted with a warning that names the pixel it was taken from,
// the entry and its colour, and what entry 0 holds instead.
TEST(SheetColours, KeyColourAwayFromEntryZeroIsWarnedOf) {
  HeadlessGame game;
  writeMinimalGame(game.dir);  // its key colour is entry 250
  const ToolRun run = runTool(builtProgram("quillmarsh-convert"),
                              {"--headless", "--game-dir", game.dir.path().string(), "--frames", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("its key colour (pixel 288, 169) is entry 250 (#fbfbfb), not entry 0, which now holds #000000"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace qm::test
