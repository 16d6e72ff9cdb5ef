// The art tool and the map builder on small sources of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_version.h"
#include "support/child_process.h"
#include "support/rgba_png_reader.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {


// Reads four bytes, lowest first. Each goes through uint8_t because char may be signed, and a byte
// such as 0xff would otherwise fill the upper bits.
uint32_t le32(const std::string& b, size_t at) {
  auto u = [&](size_t i) { return uint32_t(uint8_t(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

class ArtTool : public ::testing::Test {
 protected:
  ProgramResult art(const std::string& source) {
    writeText(dir.real("src.art"), source);
    return runProgramToEnd({dir.real("out").string(), dir.real("src.art").string()}, "tools/art/quillmarsh-art");
  }
  std::string output(const std::string& name) const { return readText(dir.real("out/" + name)); }
  TempGameDir dir;
};

const char* kColours =
    "colour 0 000000 clear\n"
    "colour 5 ff8040 orange\n"
    "colour 9 102030 ink\n"
    "key . clear\n"
    "key o orange\n";

// A key counts as it stands when an image is drawn: the first two draws paint '.' with colour 0,
// and after "key . none" the same image leaves the ink below it showing.
TEST_F(ArtTool, WritesAnUncompressedEightBitPictureBottomRowFirst) {
  const ProgramResult r = art(std::string(kColours) +
                              "image arrow\n"
                              "oo..\n"
                              "o...\n"
                              "\n"
                              "picture p.bmp 8 4 ink\n"
                              "draw 0 0 arrow\n"
                              "draw 4 0 arrow/flip\n"
                              "key . none\n"
                              "draw 0 2 arrow 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string b = output("p.bmp");
  // 14 + 40 bytes of headers and 256 colours of 4 bytes make 1078; the 8 x 4 pixels take one byte
  // each.
  ASSERT_EQ(b.size(), 1078u + 32u);
  EXPECT_EQ(b.substr(0, 2), "BM");
  // The header fields by offset: 10 the start of the pixels, 14 the size of the second header, 18
  // the width, 22 the height, 28 the bits per pixel and 30 the compression, where 0 means none.
  EXPECT_EQ(le32(b, 10), 1078u);
  EXPECT_EQ(le32(b, 14), 40u);
  EXPECT_EQ(le32(b, 18), 8u);
  EXPECT_EQ(le32(b, 22), 4u);
  EXPECT_EQ(uint8_t(b[28]), 8);
  EXPECT_EQ(le32(b, 30), 0u);
  // Colour table entry 5: blue, green, red, 0.
  EXPECT_EQ(uint8_t(b[54 + 20]), 0x40);
  EXPECT_EQ(uint8_t(b[54 + 21]), 0x80);
  EXPECT_EQ(uint8_t(b[54 + 22]), 0xff);
  // The bottom row is stored first, so pixel (0, 0) is at 1078 + 3 * 8 = 1102.
  auto pixel = [&](int x, int y) { return int(uint8_t(b[1078 + size_t(3 - y) * 8 + size_t(x)])); };
  // Rows 0 and 1 hold the arrow and its mirror image side by side. At scale 2 from y 2 the arrow
  // would reach y 5, so only its first row, doubled into rows 2 and 3, lies inside the picture.
  const int expected[4][8] = {{5, 5, 0, 0, 0, 0, 5, 5},
                              {5, 0, 0, 0, 0, 0, 0, 5},
                              {5, 5, 5, 5, 9, 9, 9, 9},   // doubled, '.' left alone
                              {5, 5, 5, 5, 9, 9, 9, 9}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(x, y), expected[y][x]) << x << "," << y;
}

// The second run writes over the first one's output, so neither the time of a run nor a file
// already there may change a byte.
TEST_F(ArtTool, RebuildsIdenticalFiles) {
  const std::string source = std::string(kColours) + "picture p.bmp 4 1 orange\npixel 1 0 ink\n";
  ASSERT_EQ(art(source).exitCode, 0);
  const std::string first = output("p.bmp");
  ASSERT_EQ(art(source).exitCode, 0);
  EXPECT_EQ(output("p.bmp"), first);
}

TEST_F(ArtTool, PlacesGlyphsOnTheFontGridAndQuotesTheComma) {
  std::string chars;
  for (char c = 'A'; c <= 'Z'; ++c) chars += c;
  for (char c = 'a'; c <= 'z'; ++c) chars += c;
  for (char c = '0'; c <= '9'; ++c) chars += c;
  chars += ".,!?':;-()/&+";
  // 26 + 26 + 10 + 13 characters, which the loop below cuts into five blocks of 15.
  ASSERT_EQ(chars.size(), 75u);
  std::string source = kColours;
  for (size_t i = 0; i < chars.size(); i += 15) {
    const std::string block = chars.substr(i, 15);
    source += "glyphs " + block + "\n";
    for (int row = 0; row < 8; ++row) {
      // Only the top left pixel of each 8x8 glyph is set, so the picture shows exactly where each
      // glyph begins.
      for (size_t k = 0; k < block.size(); ++k) source += (k ? " " : "") + std::string(row == 0 ? "#......." : "........");
      source += "\n";
    }
    source += "\n";
  }
  source += "font font/f.bmp font/f.txt\n";
  const ProgramResult r = art(source);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string list = output("font/f.txt");
  // The list has one character to a line, in the order of the glyphs, with CR LF ends.
  EXPECT_EQ(list.substr(0, 7), "A\r\nB\r\nC");
  EXPECT_NE(list.find("\r\n\",\"\r\n"), std::string::npos);
  const std::string b = output("font/f.bmp");
  const int width = int(le32(b, 18)), height = int(le32(b, 22));
  // The rows run from the bottom up here too, and the width of 150 or more is read from the file
  // instead of being assumed.
  auto pixel = [&](int x, int y) { return int(uint8_t(b[1078 + size_t(height - 1 - y) * size_t(width) + size_t(x)])); };
  // The glyphs stand 10 pixels apart in groups of five by five, the groups side by side. Glyph 74
  // is the 24th, counted from 0, of group 2: column 4 and row 4, so x is 1 + 2 * 50 + 4 * 10 = 141
  // and y is 1 + 4 * 10 = 41.
  EXPECT_EQ(pixel(1, 1), 2);     // glyph 0
  EXPECT_EQ(pixel(1, 11), 2);    // glyph 5
  EXPECT_EQ(pixel(51, 1), 2);    // glyph 25
  EXPECT_EQ(pixel(141, 41), 2);  // glyph 74
  // The pixel beside the set one must be clear, which shows that the glyph was not widened.
  EXPECT_EQ(pixel(2, 1), 0);
}

TEST_F(ArtTool, NamesTheFileAndLineOfAFault) {
  const ProgramResult r = art(std::string(kColours) + "picture p.bmp 4 1 clear\nimage x\nz\n\ndraw 0 0 x\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("src.art:10"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("no key for 'z' in row 1, column 1 of x"), std::string::npos) << r.output;
}

// Each fault names the source line and the row of the image it is in.
TEST_F(ArtTool, NamesTheBadRowOfAnImage) {
  // The first two faults show while the image is read, so the message gives the line where the
  // image begins, 6, and then the bad row's line. The last two show when drawing. With /flip the
  // 'z' lands in column 1 of the picture, but the message counts as in the source, column 2.
  const struct {
    std::string source;
    std::string expected;
  } cases[] = {
      {"image x\noo\no.\nooo\n", "src.art:6: line 9: row 3 of x is 3 wide, its first row 2"},
      {"image x y\noo oo\no\n", "src.art:6: line 8: expected 2 pieces, found 1"},
      {"image x\n.o\nzo\n\npicture p.bmp 4 2 clear\ndraw 0 0 x\n", "no key for 'z' in row 2, column 1 of x"},
      {"image x\n.o\noz\n\npicture p.bmp 4 2 clear\ndraw 0 0 x/flip\n", "no key for 'z' in row 2, column 2 of x"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = art(std::string(kColours) + c.source);
    EXPECT_EQ(r.exitCode, 1) << c.source;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
  }
}

TEST_F(ArtTool, PadsRowsOfAWidthThatIsNoMultipleOfFour) {
  const ProgramResult r = art(std::string(kColours) + "picture p.bmp 6 2 orange\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string b = output("p.bmp");
  // BMP rows are filled up to a multiple of four bytes, so six pixels take eight.
  ASSERT_EQ(b.size(), 1078u + 2 * 8u);
  // The length is given because the text holds nulls, at the first of which the string would
  // otherwise end.
  EXPECT_EQ(b.substr(1078, 8), std::string("\5\5\5\5\5\5\0\0", 8));
}

TEST_F(ArtTool, WritesAPngPictureWithColourZeroSeeThrough) {
  // Any width, unlike a BMP; drawn at a scale, as the icon is.
  const ProgramResult r = art(std::string(kColours) +
                              "image dot\n"
                              "o.\n"
                              "\n"
                              "picture icons/p.png 6 3 clear\n"
                              "draw 0 0 dot 3\n"
                              "pixel 5 2 ink\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(readRgba(dir.real("out/icons/p.png"), width, height, rgba));
  ASSERT_EQ(width, 6);
  ASSERT_EQ(height, 3);
  auto at = [&](int x, int y) {
    // Four bytes to a pixel, with the top row first, unlike the BMP.
    const size_t i = (size_t(y) * 6 + size_t(x)) * 4;
    return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  };
  // The dot at scale 3 covers x 0 to 2 and y 0 to 2, and both its corners are checked. Its '.'
  // covers x 3 to 5 with colour 0, so alpha is 0 there, until the later pixel line sets (5, 2) to
  // ink.
  EXPECT_EQ(at(0, 0), (std::vector<int>{0xff, 0x80, 0x40, 255}));
  EXPECT_EQ(at(2, 2), (std::vector<int>{0xff, 0x80, 0x40, 255}));
  EXPECT_EQ(at(3, 0)[3], 0);
  EXPECT_EQ(at(5, 1)[3], 0);
  EXPECT_EQ(at(5, 2), (std::vector<int>{0x10, 0x20, 0x30, 255}));
}

// Exit code 2 stands for a wrong command line, apart from the 1 that a fault in the source gives
// in the other tests.
TEST(ArtAndMapTools, HelpVersionAndUsageErrors) {
  for (const std::string tool : {"tools/art/quillmarsh-art", "tools/mapgen/quillmarsh-mapgen"}) {
    const ProgramResult help = runProgramToEnd({"--help"}, tool);
    EXPECT_EQ(help.exitCode, 0) << tool;
    EXPECT_NE(help.output.find("Usage: quillmarsh-"), std::string::npos) << help.output;
    const ProgramResult version = runProgramToEnd({"--version"}, tool);
    EXPECT_EQ(version.exitCode, 0) << tool;
    // The space in front keeps a longer number that merely ends in the version from matching.
    EXPECT_NE(version.output.find(" " + programVersion()), std::string::npos) << version.output;
    EXPECT_EQ(runProgramToEnd({}, tool).exitCode, 2) << tool;
    EXPECT_EQ(runProgramToEnd({"--no-such-option", "a", "b"}, tool).exitCode, 2) << tool;
  }
}

TEST(MapBuilder, WritesEveryCellWithOverhangsAndWalls) {
  TempGameDir dir;
  // A kind names its tiles for layers 0, 1 and 2, with '-' for none, then open or wall for layer
  // 3. A last name is the overhang, which goes into layer 2 of the cell above.
  std::string source =
      "tile grass 0\ntile trunk 20\ntile top 21\ntile hedge 19\n"
      "kind . grass - - open\nkind # hedge - - wall\nkind T grass trunk - wall top\nmap\n";
  // Row 50 is ten open cells, the tree at x 10 and 89 more, 100 in all; every other row begins
  // with one hedge.
  for (int y = 0; y < 100; ++y) source += y == 50 ? std::string(10, '.') + "T" + std::string(89, '.') + "\n"
                                                   : "#" + std::string(99, '.') + "\n";
  writeText(dir.real("v.map"), source);
  const ProgramResult r = runProgramToEnd({dir.real("v.map").string(), dir.real("m.dat").string()},
                                          "tools/mapgen/quillmarsh-mapgen");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string text = readText(dir.real("m.dat"));
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = text.find("\r\n", pos);
    // Must hold for the last line too, so the file has to end in CR LF.
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  // Four layers of 100 x 100 cells, one to a line.
  ASSERT_EQ(lines.size(), 40000u);
  auto cell = [&](int x, int y, int layer) { return lines[size_t(layer * 10000 + x * 100 + y)]; };
  EXPECT_EQ(cell(0, 0, 0), " 19 ");
  EXPECT_EQ(cell(0, 0, 3), " 1 ");
  EXPECT_EQ(cell(5, 5, 3), " 0 ");
  EXPECT_EQ(cell(10, 50, 1), " 20 ");
  EXPECT_EQ(cell(10, 49, 2), " 21 ") << "the tree top grows into the cell above";
  // The tree's own cell has '-' for layer 2, which is written as 255.
  EXPECT_EQ(cell(10, 50, 2), " 255 ");
  EXPECT_EQ(cell(0, 50, 3), " 0 ");
}

// A map smaller than 100 x 100: the rest is the fill kind; a row may be
// shorter than the others.
TEST(MapBuilder, FillsAroundASmallMap) {
  TempGameDir dir;
  writeText(dir.real("v.map"),
            "tile grass 0\ntile hedge 19\ntile top 21\n"
            "kind . grass - - open\nkind # hedge - - wall\nkind T grass - - wall top\nfill #\nmap\n"
            "....\n.T\n...\n");
  const ProgramResult r = runProgramToEnd({dir.real("v.map").string(), dir.real("m.dat").string()},
                                          "tools/mapgen/quillmarsh-mapgen");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string text = readText(dir.real("m.dat"));
  auto cell = [&](int x, int y, int layer) {
    // Every cell before layer 3 is 3 or 4 bytes wide plus CR LF: walk the lines.
    size_t pos = 0;
    for (int k = 0; k < layer * 10000 + x * 100 + y; ++k) pos = text.find("\r\n", pos) + 2;
    return text.substr(pos, text.find("\r\n", pos) - pos);
  };
  // The first row is four cells wide, so x 3 is its last own cell and x 4 the first filled one.
  EXPECT_EQ(cell(3, 0, 0), " 0 ");
  EXPECT_EQ(cell(4, 0, 0), " 19 ") << "right of the first row";
  // The second row ends with the tree at x 1, so x 2 is filled with '#', whose wall gives 1 in
  // layer 3.
  EXPECT_EQ(cell(2, 1, 3), " 1 ") << "right of the short second row";
  EXPECT_EQ(cell(0, 3, 3), " 1 ") << "below the last row";
  EXPECT_EQ(cell(99, 99, 0), " 19 ");
  EXPECT_EQ(cell(1, 0, 2), " 21 ") << "the overhang still grows into the row above";
}

TEST(MapBuilder, NamesTheLineAndColumnOfAFault) {
  const struct {
    std::string source;
    std::string expected;
  } cases[] = {
      {"kind . - - - open\nfill .\nmap\n...\n..x\n", "line 5, column 3 (cell x 2, y 1): no kind 'x'"},
      {"kind . - - - open\nmap\n...\n", "the map is smaller than 100 x 100"},
      {"kind . - - - open\nfill #\nmap\n...\n", "fill: no kind '#'"},
      {"kind . - - - open\nfill .\nmap\n" + std::string(101, '.') + "\n", "line 4: a map row holds at most 100"},
      {"tile grass 300\n", "line 1: a tile number is 0..255, not '300'"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that no file of the case before can affect it.
    TempGameDir dir;
    writeText(dir.real("v.map"), c.source);
    const ProgramResult r = runProgramToEnd({dir.real("v.map").string(), dir.real("m.dat").string()},
                                            "tools/mapgen/quillmarsh-mapgen");
    EXPECT_EQ(r.exitCode, 1) << c.source;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace qm::test
