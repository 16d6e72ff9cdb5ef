// quillmarsh-check on the pictures the engine will not show as made: files
// that ImageMagick writes and hand-made ones, as the title, the font, a
// sheet and a "displayimage" picture; each finding checked against what
// the engine itself does with the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/child_process.h"
#include "support/image_magick.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/check_tool_path.h"
#include "tools/title_bmps.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// A picture of `colours` colours in vertical bands.
std::vector<Rgb8> bands(int colours) {
  // With the default 40 colours a band is 320 / 40 = 8 pixels wide and c runs from 0 to 39, so the
  // largest component, c * 6, is 234. Up to 43 colours fit a byte; with 44, 43 * 6 = 258 would
  // wrap.
  std::vector<Rgb8> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int c = x * colours / kWidth;
      pixels.push_back({uint8_t(c * 6), uint8_t(255 - c * 6), uint8_t(c * 3)});
    }
  return pixels;
}

// The default of 40 colours is too many for a 4-bit palette, so indexed output needs 8 bits a
// pixel; the 4-bit cases pass 3 instead. The bytes are returned, so nothing depends on the work
// folder after it goes out of scope.
Bytes byImageMagick(const std::string& options, const std::string& format, int colours = 40) {
  TempGameDir work;
  return convertPicture(work.path(), kWidth, kHeight, bands(colours), options, format);
}

// Puts `gap` zero bytes between the colour table and the pixels and keeps the header true to the
// new layout: the pixel start at byte 10 grows by the gap, and the file size at byte 2 is taken
// after the insertion. A gap of 2 moves the pixels from 1078 to 1080. An engine that still reads
// from 1078 takes the two zeros as pixels, so the rest lands 2 pixels to the right; a gap of 640
// is two whole rows of 320.
Bytes withGap(Bytes b, size_t gap) {
  const uint32_t offset = get32(b, 10);
  b.insert(b.begin() + offset, gap, 0);
  put32(b, 10, offset + static_cast<uint32_t>(gap));
  put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

// A 40-byte header followed by 68 more header bytes: the 108-byte variant.
Bytes header108(Bytes b) {
  // Byte 54 is the end of the 14-byte file header and the 40-byte information header. The 68 zeros
  // go there, before the colour table, so the table starts at 122 and the pixels at 1078 + 68 =
  // 1146.
  b.insert(b.begin() + 54, 68, 0);
  put32(b, 14, 108);
  put32(b, 10, kPixelStart + 68);
  return b;
}

// Only the first `entries` colours stored, as some programs write them.
Bytes shortTable(Bytes b, uint32_t entries) {
  // Entries are 4 bytes, so 16 of them end at 54 + 64 = 118, and the bytes from there to the old
  // pixel start go. `entries` must not be above 256, or the erased range would run backwards. The
  // pixels are left as they are.
  b.erase(b.begin() + 54 + entries * 4, b.begin() + static_cast<long>(kPixelStart));
  put32(b, 10, 54 + entries * 4);
  // Byte 46 holds the number of colours used in a 40-byte header; without it a reader would take
  // the table to have the full 256.
  put32(b, 46, entries);
  return b;
}

// The same after the 12-byte header, which has no field for the number of
// entries: only the start of the pixels tells.
Bytes shortTableAfter12ByteHeader(const Bytes& b, uint32_t entries) {
  // The 14-byte file header is kept and a 12-byte information header is built after it, so the
  // table starts at byte 26. The input must have a 40-byte header and a 4-byte-per-colour table,
  // because the fields are picked from their places there.
  Bytes out(b.begin(), b.begin() + 14);
  // The header size is one 32-bit field, written here as its low word 12 and its high word 0.
  for (uint32_t v : {12u, 0u}) out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
  // Width and height shrink from 32 to 16 bits. Taking the two low bytes of each keeps the value
  // as long as it is positive and fits, as 320 and 100 do.
  for (size_t at : {18u, 22u}) out.insert(out.end(), {b[at], b[at + 1]});
  for (uint32_t v : {1u, 8u}) out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
  for (uint32_t k = 0; k < entries; ++k) {
    const auto entry = b.begin() + static_cast<ptrdiff_t>(54 + 4 * k);
    // A colour takes 3 bytes after this header, so the fourth byte of the source entry is dropped.
    out.insert(out.end(), entry, entry + 3);
  }
  out.insert(out.end(), b.begin() + kPixelStart, b.end());
  // With 16 entries the pixels start at 26 + 48 = 74 and the file is 74 + 32000 = 32074 bytes
  // long, the numbers the expected finding gives.
  put32(out, 10, 26 + entries * 3);
  return out;
}

// The size has to be below the present one to cut anything; a larger one would pad with zeros.
Bytes truncated(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// The checker names the picture by the system's own separators, quoted as
// the system's shell takes it (the test's paths hold no quote).
#ifdef _WIN32
const char* const kQuote = "\"";
#else
// Single quotes keep spaces and dollar signs in a path from being read by sh.
const char* const kQuote = "'";
#endif
// The relative part is written with forward slashes; make_preferred turns them into the system's
// own separator before the quotes go round the path.
std::string quotedPath(const TempGameDir& dir, const std::string& relative) {
  return kQuote + (dir.path() / relative).make_preferred().string() + kQuote;
}

// "{P}" stands for the picture's quoted path, "{PAL}" for tiles/tiles.pal's.
std::string filledIn(std::string text, const TempGameDir& dir, const std::string& relative) {
  // The search starts from the beginning after each replacement, so that the three {P} marks of
  // kKeep are filled in one by one. A value that held its own mark would keep this loop going for
  // ever. {P} does not match inside {PAL}, as its closing brace follows the P.
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{P}", quotedPath(dir, relative)},
                                    {"{PAL}", quotedPath(dir, "tiles/tiles.pal")}})
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
  return text;
}

// The path is input, output and palette at once: the picture is rewritten in place with its own
// colours. TheGivenCommandsMendThePictures also searches for this text to choose the cases it can
// run.
const std::string kKeep = "; mend it, keeping its colours, with: quillmarsh-bmp {P} {P} --palette {P}";
// For files that lack bytes the engine needs, where a rewrite could not bring the picture back.
// PICTURE.png is for the user to fill in, so this command is not run by the tests.
const std::string kRemake = "; make it again from an indexed PNG with: quillmarsh-bmp PICTURE.png {P}";

// One title picture and what the checker must say of it. The first word of `expected` also tells
// how the game itself must end.
struct TitleCase {
  const char* name;
  // A function rather than the bytes, so that ImageMagick is started when the case runs and not
  // while the table is being initialised.
  std::function<Bytes()> make;
  std::string expected;  // the finding after "tiles\title.bmp:1: "; empty: none
  bool byImageMagick = false;  // made by ImageMagick, which the test runs through the shell
};

// kKeep and kRemake have to stay above this table: its initialisers append them, and objects in
// one source file are initialised in order of definition. The byte counts follow from a 320 x 100
// picture: 14 + 40 + 256 * 4 = 1078 bytes before the pixels and 32000 of pixels, 33078 together.
const TitleCase kTitleCases[] = {
    {"ImageMagickFourBits", [] { return byImageMagick(kPaletteBmpOptions, "BMP3", 3); },
     "warning: 4 bits a pixel; the engine draws only pictures of 8 bits a pixel, so the title screen shows its text "
     "lines but not the picture" + kKeep, true},
    {"ImageMagickTrueColour", [] { return byImageMagick("-type TrueColor -compress none", "BMP3"); },
     "warning: 24 bits a pixel; the engine draws only pictures of 8 bits a pixel, so the title screen shows its text "
     "lines but not the picture; mend it, its colours mapped to the game's palette, with: quillmarsh-bmp {P} {P} "
     "--palette {PAL}, or make it from an indexed PNG with: quillmarsh-bmp PICTURE.png {P}", true},
    {"ImageMagickHeaderOf124Bytes", [] { return byImageMagick(kPaletteBmpOptions, "BMP"); },
     "error: an information header of 124 bytes; the engine reads only those of 40 and 12 bytes, so the game ends "
     "at start-up (illegal function call)" + kKeep, true},
    {"HeaderOf108Bytes", [] { return header108(plainBmp()); },
     "error: an information header of 108 bytes; the engine reads only those of 40 and 12 bytes, so the game ends "
     "at start-up (illegal function call)" + kKeep},
    {"ImageMagickRle8", [] { return byImageMagick("-type Palette -colors 256", "BMP3"); },
     "error: compressed (RLE8); the engine reads only uncompressed pictures, so the game ends at start-up (illegal "
     "function call)" + kKeep, true},
    {"TopDown", [] { return topDown(plainBmp()); },
     "warning: stored top row first (a negative height); the engine draws only pictures stored bottom row first, so "
     "the title screen shows its text lines, in the picture's colours, but not the picture" + kKeep},
    {"GapBeforeThePixels", [] { return withGap(plainBmp(), 2); },
     "warning: its pixels start at byte 1080, 2 bytes after its colour table; the engine reads them from byte 1078, "
     "so the title picture is drawn shifted 2 pixels to the right, the last 2 of each row showing at the start of "
     "the row above" + kKeep},
    {"SixteenColourEntries", [] { return shortTable(plainBmp(), 16); },
     "error: a colour table of 16 entries; the engine needs 256, so the game ends at start-up (illegal function "
     "call)" + kKeep},
    {"SixteenColourEntriesAfterA12ByteHeader",
     [] { return shortTableAfter12ByteHeader(plainBmp(), 16); },
     "error: its colour table holds only 16 entries (its pixels start at byte 74); 32074 bytes long, it ends before "
     "the last row of pixels the engine reads (32794 bytes needed for 320 x 100), so the game ends at start-up "
     "(input past end of file)" + kRemake},
    {"SixteenColourEntriesAfterA12ByteHeaderAndMoreBytes",
     [] {
       // The extra 1000 bytes make the file 33074 long, past the 32794 the engine reads, so it no
       // longer runs out of input and the finding drops to a warning. Reading starts at 794
       // instead of 74, 720 bytes late: two rows of 320 and 80 pixels more.
       Bytes b = shortTableAfter12ByteHeader(plainBmp(), 16);
       b.resize(b.size() + 1000);
       return b;
     },
     "warning: its colour table holds only 16 entries (its pixels start at byte 74); the engine reads 256 entries and "
     "the pixels from byte 794, so the title picture is drawn in wrong colours, shifted 2 rows down and 80 pixels to "
     "the left, the first 80 of each row showing at the end of the row below" + kKeep},
    {"EndsBeforeItsLastRow", [] { return truncated(plainBmp(), 20000); },
     "error: 20000 bytes long, it ends before the last row of pixels the engine reads (33078 bytes needed for 320 x "
     "100), so the game ends at start-up (input past end of file)" + kRemake},
    {"EndsInsideItsHeader", [] { return truncated(plainBmp(), 30); },
     "error: 30 bytes long, it ends inside its information header, so the game ends at start-up (input past end of "
     "file)" + kRemake},
    {"Empty", [] { return Bytes{}; },
     "error: an empty file, so the game ends at start-up (input past end of file)" + kRemake},
    {"ImageMagickBmp3", [] { return byImageMagick(kPaletteBmpOptions, "BMP3"); }, "", true},
    {"ImageMagickBmp2", [] { return byImageMagick(kPaletteBmpOptions, "BMP2"); }, "", true},
};

ToolRun check(const TempGameDir& dir) { return runTool(checkTool(), {"--game-dir", dir.path().string()}); }

// Runs the game briefly: 0 when it plays, 1 when it ends with an error.
int playExitCode(const TempGameDir& dir) {
  // The time limit of 300 ms ends a game that would otherwise play on, so a picture that merely
  // fails to show still gives 0.
  return runProgramToEnd({"--game-dir", dir.path().string(), "--headless", "--until-ms", "300"}).exitCode;
}

class TitlePictures : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitlePictures, TellWhatTheTitleScreenShowsAndTheGameAgrees) {
  const TitleCase& c = GetParam();
  // Stands before c.make(), which would start ImageMagick.
  if (c.byImageMagick) QM_LINUX_ONLY("ImageMagick, run through the shell");
  TempGameDir dir;
  writeMinimalGame(dir);
  // Replaces the good title that writeMinimalGame put there, leaving the picture as the one thing
  // that can cause a finding.
  dir.write("tiles\\title.bmp", c.make());
  const ToolRun run = check(dir);
  const std::string expected = c.expected.empty() ? "" : "tiles\\title.bmp:1: " + filledIn(c.expected, dir, "tiles/title.bmp") + "\n";
  EXPECT_EQ(run.out, expected);
  // A warning fails the check just as an error does.
  EXPECT_EQ(run.exitCode, c.expected.empty() ? 0 : 1);
  // The severity is held against the engine: an error must really end the game, while a warning or
  // no finding must leave it playing.
  EXPECT_EQ(playExitCode(dir), c.expected.starts_with("error") ? 1 : 0);
}

// GoogleTest takes letters, digits and underscores in these names and wants them unique within the
// suite.
INSTANTIATE_TEST_SUITE_P(Cases, TitlePictures, ::testing::ValuesIn(kTitleCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Where the picture is used. This settles the file it replaces, the script the game gets and which
// program is run to confirm the finding.
enum class Place { Shown, Font, TileSheet, StatsSheet };

struct UseCase {
  const char* name;
  Place place;
  // Gets the folder so that a case can spoil the game's own font or sheet instead of making a new
  // picture.
  std::function<Bytes(const TempGameDir&)> make;  // given the minimal game
  std::string expected;                           // the whole line, "{P}" for the picture's path
  bool byImageMagick = false;  // made by ImageMagick, which the test runs through the shell
};

// Names as the game writes them, with a backslash; the checker prints them in this form.
const char* gameName(Place p) {
  switch (p) {
    case Place::Shown: return "tiles\\pic.bmp";
    case Place::Font: return "font\\type02.bmp";
    case Place::TileSheet: return "tiles\\tiles.bmp";
    case Place::StatsSheet: return "tiles\\stats.bmp";
  }
  return "";
}

std::string relativeName(Place p) {
  std::string name = gameName(p);
  // Replacing the first backslash is enough, since the names above hold exactly one: tiles\pic.bmp
  // becomes tiles/pic.bmp.
  name[name.find('\\')] = '/';
  return name;
}

// Unlike in kTitleCases, the expected text starts with the place of the finding: the script line
// for a shown picture, the picture itself for a font or sheet.
const UseCase kUseCases[] = {
    {"ShownFourBits", Place::Shown, [](const TempGameDir&) { return byImageMagick(kPaletteBmpOptions, "BMP3", 3); },
     "script\\mainscr.txt:1: warning: displayimage: tiles\\pic.bmp: 4 bits a pixel; the engine draws only pictures of "
     "8 bits a pixel, so the picture is not shown: the screen keeps what it showed while the game waits for a key" +
         kKeep, true},
    {"ShownRle8", Place::Shown, [](const TempGameDir&) { return byImageMagick("-type Palette -colors 256", "BMP3"); },
     "script\\mainscr.txt:1: error: displayimage: tiles\\pic.bmp: compressed (RLE8); the engine reads only "
     "uncompressed pictures, so the game ends when this line runs (illegal function call)" + kKeep, true},
    {"ShownTopDown", Place::Shown, [](const TempGameDir&) { return topDown(plainBmp()); },
     "script\\mainscr.txt:1: warning: displayimage: tiles\\pic.bmp: stored top row first (a negative height); the "
     "engine draws only pictures stored bottom row first, so the picture is not shown: the screen keeps what it "
     "showed, in the picture's colours, while the game waits for a key" + kKeep},
    {"ShownTwoRowsOfGap", Place::Shown, [](const TempGameDir&) { return withGap(plainBmp(), 640); },
     "script\\mainscr.txt:1: warning: displayimage: tiles\\pic.bmp: its pixels start at byte 1718, 640 bytes after its "
     "colour table; the engine reads them from byte 1078, so the picture is drawn shifted 2 rows up" + kKeep},
    {"FontTrueColour", Place::Font,
     [](const TempGameDir&) { return byImageMagick("-type TrueColor -compress none", "BMP3"); },
     "font\\type02.bmp:1: warning: 24 bits a pixel; the engine draws only pictures of 8 bits a pixel, so no text shows "
     "anywhere in the game: not on the title screen, in the text boxes, in the position line or on the status "
     "screen; make it again from an indexed PNG with: quillmarsh-bmp FONT.png {P} (ink is colour 2)", true},
    {"FontGapBeforeThePixels", Place::Font, [](const TempGameDir& d) { return withGap(d.read("font\\type02.bmp"), 3); },
     "font\\type02.bmp:1: warning: its pixels start at byte 1081, 3 bytes after its colour table; the engine reads "
     "them from byte 1078, so every letter is taken from the wrong pixels (the font picture is read shifted 3 pixels "
     "to the right, the last 3 of each row showing at the start of the row above), so all text comes out garbled" +
         kKeep},
    {"TileSheetRle8", Place::TileSheet,
     [](const TempGameDir&) { return byImageMagick("-type Palette -colors 256", "BMP3"); },
     "tiles\\tiles.bmp:1: warning: compressed (RLE8); the engine reads only uncompressed pictures, so "
     "quillmarsh-convert stops with an error and writes no sheets" + kKeep, true},
    {"StatsSheetTopDown", Place::StatsSheet, [](const TempGameDir& d) { return topDown(d.read("tiles\\stats.bmp")); },
     "tiles\\stats.bmp:1: warning: stored top row first (a negative height); the engine draws only pictures stored "
     "bottom row first, so quillmarsh-convert cannot make the game's sheets from it as drawn" + kKeep},
};

class PictureUses : public ::testing::TestWithParam<UseCase> {};

TEST_P(PictureUses, TellWhatThePlayerSeesAndTheEngineAgrees) {
  const UseCase& c = GetParam();
  if (c.byImageMagick) QM_LINUX_ONLY("ImageMagick, run through the shell");
  TempGameDir dir;
  writeMinimalGame(dir, c.place == Place::Shown ? "displayimage pic\r\n" : "rem nothing\r\n");
  // The minimal game must be there already, as the font and stats cases read their file from it.
  // c.make(dir) finishes before the write begins, so reading and replacing the same file is fine.
  dir.write(gameName(c.place), c.make(dir));
  const ToolRun run = check(dir);
  EXPECT_EQ(run.out, filledIn(c.expected, dir, relativeName(c.place)) + "\n");
  // The severity is in the middle of the line here, so it is looked for with its colons; the bare
  // word also occurs in the text of a warning.
  const bool ends = c.expected.find(": error: ") != std::string::npos;
  // The findings on the sheets speak of quillmarsh-convert and not of play, so the game is not run
  // for them.
  if (c.place == Place::Shown || c.place == Place::Font) {
    EXPECT_EQ(playExitCode(dir), ends ? 1 : 0);
  }
  // A finding that says the converter stops is tried on the converter itself.
  if (c.expected.find("stops with an error") != std::string::npos) {
    EXPECT_EQ(runProgramToEnd({"--game-dir", dir.path().string(), "--headless"}, "quillmarsh-convert").exitCode, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureUses, ::testing::ValuesIn(kUseCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The sheets are removed as well but must bring no finding, which the comparison of the whole
// output shows.
TEST(CheckPictures, AMissingTitleOrFontEndsTheGameAndMissingSheetsAreFine) {
  TempGameDir dir;
  writeMinimalGame(dir);
  for (const char* name : {"tiles\\title.bmp", "font\\type02.bmp", "tiles\\tiles.bmp", "tiles\\stats.bmp"})
    fs::remove(dir.real(name));
  const ToolRun run = check(dir);
  EXPECT_EQ(run.out,
            "font\\type02.bmp:1: error: the picture is missing, so the game ends at start-up (file not found)\n"
            "tiles\\title.bmp:1: error: the picture is missing, so the game ends at start-up (file not found)\n");
  EXPECT_EQ(playExitCode(dir), 1);
}

// Once quillmarsh-bmp is built beside the checker, the commands the
// checker gives make pictures it passes.
TEST(CheckPictures, TheGivenCommandsMendThePictures) {
  QM_LINUX_ONLY("the given commands run through sh, on pictures ImageMagick writes");
  const fs::path bmpTool = fs::path(QM_BINARY_DIR) / "tools/bmp/quillmarsh-bmp";
  // The tool may not be built, and without it there is nothing to run the commands with.
  if (!fs::exists(bmpTool)) GTEST_SKIP() << "no " << bmpTool;
  for (const TitleCase& c : kTitleCases) {
    // Matched against the unfilled text, marks and all. The second search lets in the true-colour
    // case, whose command takes the game's palette instead of the picture's own.
    if (c.expected.find(kKeep) == std::string::npos && c.expected.find("--palette {PAL}") == std::string::npos) continue;
    TempGameDir dir;
    writeMinimalGame(dir);
    dir.write("tiles\\title.bmp", c.make());
    const std::string out = check(dir).out;
    const size_t from = out.find("with: ") + 6;
    // The command starts after the 6 characters of "with: " and ends at the line's end or at a
    // comma, where the true-colour finding goes on with ", or make it". A temporary path with a
    // comma in it would be cut short.
    const std::string command = out.substr(from, out.find_first_of(",\n", from) - from);
    // Going through sh tries the quoting of the paths too. The finding names quillmarsh-bmp
    // without a folder, so its folder is put first in PATH.
    const ToolRun mend = runTool("/bin/sh", {"-c", command}, {{"PATH", bmpTool.parent_path().string() + ":/usr/bin:/bin"}});
    EXPECT_EQ(mend.exitCode, 0) << c.name << ": " << command << "\n" << mend.err;
    // Success of the command is not enough: the checker must now be silent and the game must play.
    EXPECT_EQ(check(dir).out, "") << c.name;
    EXPECT_EQ(playExitCode(dir), 0) << c.name;
  }
}

}  // namespace
}  // namespace qm::test
