// quillmarsh-bmp on PNG and BMP files written by Pillow, ImageMagick and
// netpbm: the BMP it writes is the engine's one layout, an indexed PNG keeps
// its palette and indices exactly, other pictures map onto a given palette,
// and hostile or unusable files are refused without touching the output.
#include <gtest/gtest.h>

#include "gfx/bmp.h"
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

constexpr int kWidth = 62, kHeight = 40;  // 62: each BMP row carries 2 bytes of padding

// Little-endian read without a bounds check, so a caller makes sure of at + 3 first. The top byte
// is widened before its shift, because a byte of 128 or more moved 24 places would not fit a
// signed int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Colour k of the pictures: black at entries 0 and 1, as the project's sheets have it.
Rgb8 colour(int k) {
  if (k < 2) return {0, 0, 0};
  // Entry 2 is (74, 222, 229). From k = 20 on the blue term is negative: 255 - 260 = -5, which
  // stays -5 after % 256 and wraps to 251 in the cast.
  return {static_cast<uint8_t>(k * 37 % 256), static_cast<uint8_t>((k * 91 + 40) % 256),
          static_cast<uint8_t>((255 - k * 13) % 256)};
}

// Diagonal bands, each index three pixels wide and two rows high. The largest sum is 61 / 3 + 39 /
// 2 = 20 + 19 = 39, so with 40 colours each index from 0 to 39 occurs and nothing wraps, while
// smaller counts repeat the bands.
std::vector<uint8_t> bandIndices(int colours) {
  std::vector<uint8_t> p;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) p.push_back(static_cast<uint8_t>((x / 3 + y / 2) % colours));
  return p;
}

// An indexed source picture of `colours` entries (the rest of its table unused).
std::vector<uint8_t> indexedSource(int colours) {
  // Blue goes in the lowest byte and red in the third: entry 2, (74, 222, 229), becomes 0x4ADEE5.
  std::vector<uint32_t> bgr;
  for (int k = 0; k < colours; ++k) {
    const Rgb8 c = colour(k);
    bgr.push_back(c.b | c.g << 8 | static_cast<uint32_t>(c.r) << 16);
  }
  return makeBmp8(kWidth, kHeight, bandIndices(colours), bgr);
}

// One shape for both sides of the comparison: readByPillow fills it from the PNG, bmpContents from
// the BMP. The indices run row by row from the top, without padding.
struct Indexed {
  std::vector<Rgb8> palette;
  std::vector<uint8_t> indices;
};

// The palette and indices of a PNG as Pillow reads them.
Indexed readByPillow(const fs::path& png) {
  // Pillow's answer comes back as a raw file: two bytes for the number of palette entries, low
  // byte first, then three bytes an entry, then one index a pixel. A full palette of 256 entries
  // does not fit one byte and is written as 0, 1.
  const std::vector<uint8_t> raw = writtenBy(
      pillow("im = Image.open(sys.argv[1]); p = im.getpalette(); "
             "open(sys.argv[2], \"wb\").write(bytes([len(p) // 3 % 256, len(p) // 768]) + bytes(p) + bytes(im.getdata()))"),
      png, png.string() + ".raw");
  Indexed out;
  // With no output from Pillow the result stays empty, and the caller's comparison of indices then
  // fails instead of reading past the end here.
  if (raw.size() < 2) return out;
  const size_t entries = raw[0] + 256u * raw[1];
  for (size_t k = 0; k < entries; ++k) out.palette.push_back({raw[2 + 3 * k], raw[3 + 3 * k], raw[4 + 3 * k]});
  out.indices.assign(raw.begin() + static_cast<long>(2 + 3 * entries), raw.end());
  return out;
}

// Each test gets a fresh work folder, for the tool's input and output, and a headless game with a
// folder of its own, into which expectEngineShows copies the finished BMP.
class BmpTool : public ::testing::Test {
 protected:
  TempGameDir work;
  HeadlessGame game;

  ToolRun tool(const std::vector<std::string>& args) { return runTool(builtProgram("tools/bmp/quillmarsh-bmp"), args); }
  std::string at(const char* name) const { return work.real(name).string(); }

  // The engine's layout: 40-byte header, 8 bits, uncompressed, bottom-up, 256 colours.
  void expectEngineLayout(const std::vector<uint8_t>& bmp, int width, int height) {
    // The fixed offsets below need the full header and colour table, so a shorter file ends the
    // helper here.
    ASSERT_GE(bmp.size(), 1078u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(le32(bmp, 10), 1078u);
    EXPECT_EQ(le32(bmp, 14), 40u);
    EXPECT_EQ(le32(bmp, 18), static_cast<uint32_t>(width));
    EXPECT_EQ(le32(bmp, 22), static_cast<uint32_t>(height));
    EXPECT_EQ(bmp[28], 8);
    EXPECT_EQ(le32(bmp, 30), 0u);
    EXPECT_EQ(le32(bmp, 46), 256u);
    // Rows are padded to a multiple of 4: 62 pixels take 64 bytes, and 40 rows make 1078 + 2560 =
    // 3638.
    EXPECT_EQ(bmp.size(), 1078u + static_cast<size_t>((width + 3) / 4 * 4 * height));
  }

  // What the engine draws from the BMP, pixel by pixel, as 6-bit colours,
  // against ImageMagick's decode of the picture it was made from.
  void expectEngineShows(const std::vector<uint8_t>& bmp, const std::vector<Rgba8>& decoded) {
    game.dir.write("tiles\\pic.bmp", bmp);
    Game& g = game.g();
    // Cleared first, so that pixels drawn for an earlier case cannot pass for pixels this BMP
    // failed to draw.
    g.frameBuffer.fill(0);
    loadBmp(g, "tiles\\pic.bmp", 0, 0);
    ASSERT_EQ(decoded.size(), static_cast<size_t>(kWidth * kHeight));
    size_t wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgba8& d = decoded[static_cast<size_t>(y * kWidth + x)];
        // The screen is 320 pixels wide whatever the picture's width, hence the two row lengths.
        // ImageMagick's 8-bit components are cut to 6 bits by dividing by 4, so 222 becomes 55.
        // Mismatches are counted, giving one failure a picture instead of up to 2480.
        wrong += g.basePalette[g.frameBuffer[static_cast<size_t>(x + 320 * y)]] != joinColour(d.r / 4, d.g / 4, d.b / 4);
      }
    EXPECT_EQ(wrong, 0u);
  }

  // The BMP's own indices, top row first, and its colour table.
  static Indexed bmpContents(const std::vector<uint8_t>& bmp, int width, int height) {
    Indexed out;
    // Table entries start at byte 54 as blue, green, red and a fourth byte, so red is read from
    // 56, green from 55 and blue from 54.
    for (size_t k = 0; k < 256; ++k) out.palette.push_back({bmp[56 + 4 * k], bmp[55 + 4 * k], bmp[54 + 4 * k]});
    const size_t stride = static_cast<size_t>((width + 3) / 4 * 4);
    // Rows are stored bottom-up, so picture row 0 is the last one in the file: for 40 rows of 64
    // bytes it starts at 1078 + 64 * 39 = 3574.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.indices.push_back(bmp[1078 + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x)]);
    return out;
  }
};

// The command turns the indexed BMP into the PNG under test. The bit depth is a claim about that
// PNG, checked before the tool runs.
struct IndexedCase {
  const char* label;
  std::string command;
  int colours;
  int bits;  // of the PNG
};

TEST_F(BmpTool, IndexedPngsKeepTheirPaletteAndIndicesExactly) {
  QM_LINUX_ONLY("ImageMagick, Pillow and netpbm, run through the shell");
  // Cutting the palette to 48, 12 or 6 values leaves 16, 4 or 2 entries, which is what brings
  // Pillow's PNG down to 4, 2 or 1 bits. Entries 0 and 1 are both black, so a conversion that
  // looked indices up by colour could merge them; comparing indices shows that.
  const std::vector<IndexedCase> cases = {
      {"Pillow 8 bits, black twice", pillow("Image.open(sys.argv[1]).save(sys.argv[2], \"PNG\")"), 40, 8},
      {"Pillow 4 bits", pillow("im = Image.open(sys.argv[1]); im.putpalette(im.getpalette()[:48]); im.save(sys.argv[2], \"PNG\")"), 16, 4},
      {"Pillow 2 bits", pillow("im = Image.open(sys.argv[1]); im.putpalette(im.getpalette()[:12]); im.save(sys.argv[2], \"PNG\")"), 4, 2},
      {"Pillow 1 bit", pillow("im = Image.open(sys.argv[1]); im.putpalette(im.getpalette()[:6]); im.save(sys.argv[2], \"PNG\")"), 2, 1},
      {"ImageMagick PNG8", "convert {in} PNG8:{out}", 40, 8},
      {"ImageMagick PNG8 interlaced", "convert {in} -interlace PNG PNG8:{out}", 40, 8},
  };
  for (const IndexedCase& c : cases) {
    SCOPED_TRACE(c.label);
    work.write("source.bmp", indexedSource(c.colours));
    const std::vector<uint8_t> png = writtenBy(c.command, work.real("source.bmp"), work.real("in.png"));
    // Byte 24 of a PNG is its bit depth and byte 25 its colour type. Both are asserted, so that an
    // encoder choosing another kind of PNG fails the case here rather than leaving the intended
    // kind untested.
    ASSERT_GT(png.size(), 25u);
    ASSERT_EQ(png[24], c.bits);
    ASSERT_EQ(png[25], 3);  // indexed
    const ToolRun run = tool({at("in.png"), at("out.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("kept in their order"), std::string::npos) << run.out;
    const std::vector<uint8_t> bmp = work.read("out.bmp");
    expectEngineLayout(bmp, kWidth, kHeight);
    // The expected table is read from the PNG, not from the source picture, so whatever order the
    // encoder gave its entries is the order the tool has to keep.
    const Indexed want = readByPillow(work.real("in.png")), got = bmpContents(bmp, kWidth, kHeight);
    // The comparison below walks the BMP's 256 entries by the length of the PNG's palette, so a
    // longer one would run past them. Entries beyond the PNG's own are not compared.
    ASSERT_LE(want.palette.size(), 256u);
    EXPECT_TRUE(std::equal(want.palette.begin(), want.palette.end(), got.palette.begin()));
    EXPECT_TRUE(got.indices == want.indices);
    expectEngineShows(bmp, decodedByImageMagick(work.real("in.png")));
  }
}

// A palette file of the engine: entry 0 the key colour black, entry 1 an opaque black, then colours 2..39.
std::string palFile() {
  // One number a line, with a blank before it and a blank and CRLF after it. Components are cut to
  // 6 bits first: entry 2, (74, 222, 229), is joined from 18, 55 and 57. Entries from 40 on repeat
  // black.
  std::string text;
  for (int k = 0; k < 256; ++k) {
    const Rgb8 c = colour(k < 40 ? k : 0);
    text += " " + std::to_string(joinColour(c.r / 4, c.g / 4, c.b / 4)) + " \r\n";
  }
  return text;
}

// Colours 1..39 of the palette (opaque), a square of see-through pixels and
// a column of colours the palette lacks.
std::vector<Rgba8> mappedSource() {
  std::vector<Rgba8> p;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The sum is taken modulo 39 and moved up by one, so entry 0 is never drawn on purpose: x =
      // 50, y = 0 gives 1 + 16 = 17. Entry 1 does occur, as an opaque black that has to be told
      // apart from the key.
      const Rgb8 c = colour(1 + (x / 3 + y / 2) % 39);
      Rgba8 px{c.r, c.g, c.b, 255};
      if (x < 8 && y < 8) px = {0, 0, 0, 0};
      // Flipping bits 0 and 2 moves red by 3 or 5. Bit 2 is the lowest one that survives the
      // division by 4, so the colour differs from its entry at 6 bits as well. Entries 17 to 36
      // fall in this column, so none of its pixels is black.
      if (x == 50) px = {static_cast<uint8_t>(c.r ^ 5), c.g, c.b, 255};
      p.push_back(px);
    }
  return p;
}

TEST_F(BmpTool, OtherPicturesMapOntoTheGivenPaletteUsingTheKeyOnlyForSeeThroughPixels) {
  QM_LINUX_ONLY("ImageMagick, Pillow and netpbm, run through the shell");
  const std::vector<Rgba8> source = mappedSource();
  {
    std::string rgba;
    for (const Rgba8& p : source) rgba += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b), static_cast<char>(p.a)};
    writeText(work.real("source.rgba"), rgba);
  }
  writeText(work.real("game.pal"), palFile());
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  // Raw RGBA carries no header, so the size and depth have to be given before the input.
  const std::string fromRaw = "convert -size " + size + " -depth 8 rgba:{in} ";
  const size_t changed = kHeight;  // the column of colours the palette lacks

  struct MappedCase {
    const char* label;
    std::string command;
    const char* palette;
    bool alpha;
  };
  // The same 40 colours as game.pal, but as an indexed BMP, since --palette takes either kind.
  work.write("palette.bmp", indexedSource(40));
  // Where alpha is removed over black, the see-through square turns into opaque black and the
  // picture no longer says which pixels were the key. The Pillow case goes through a PNG beside
  // the output, because Pillow is given that file and not the raw pixels.
  const std::vector<MappedCase> cases = {
      {"ImageMagick RGBA PNG", fromRaw + "PNG32:{out}", "game.pal", true},
      {"ImageMagick RGB PNG", fromRaw + "-background black -alpha remove PNG24:{out}", "game.pal", false},
      {"ImageMagick RGBA PNG of 16 bits a channel", fromRaw + "-depth 16 PNG64:{out}", "game.pal", true},
      {"netpbm 24-bit BMP", fromRaw + "-background black -alpha remove ppm:- | ppmtobmp -bpp 24 > {out}", "palette.bmp", false},
      {"Pillow RGBA BMP", fromRaw + "PNG32:{out}.png && " +
                              pillow("Image.open(sys.argv[2] + \".png\").save(sys.argv[2], \"BMP\")"), "game.pal", true},
  };
  for (const MappedCase& c : cases) {
    SCOPED_TRACE(c.label);
    // An encoder that wrote nothing ends the test here, before its failure can look like the
    // tool's.
    ASSERT_FALSE(writtenBy(c.command, work.real("source.rgba"), work.real("in.pic")).empty());
    const ToolRun run = tool({at("in.pic"), at("out.bmp"), "--palette", at(c.palette)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(": " + std::to_string(changed) + " pixels changed to the nearest colour"), std::string::npos)
        << run.out;
    const std::vector<uint8_t> bmp = work.read("out.bmp");
    expectEngineLayout(bmp, kWidth, kHeight);
    const std::vector<uint8_t> indices = bmpContents(bmp, kWidth, kHeight).indices;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const size_t i = static_cast<size_t>(y * kWidth + x);
        const bool seeThrough = x < 8 && y < 8;
        // With alpha only the see-through square is the key; without, the key colour black is.
        const bool key = c.alpha ? seeThrough : seeThrough || source[i] == Rgba8{0, 0, 0, 255};
        ASSERT_EQ(indices[i] == 0, key) << x << "," << y;
        // In column 50 the nearest entry is left open; the check above still demands that it is
        // not the key. Elsewhere the index has to be exact, so with alpha an opaque black pixel
        // must land on entry 1.
        if (!key && x != 50) {
          ASSERT_EQ(indices[i], 1 + (x / 3 + y / 2) % 39) << x << "," << y;
        }
      }
    // Without alpha, entry 1's opaque black has gone to entry 0, and the tool has to say so.
    if (!c.alpha) {
      EXPECT_NE(run.out.find("of the key colour made see-through, though another entry"), std::string::npos) << run.out;
    }
  }
}

// A run-length BMP as the format lays it out: 40-byte header, `colours`
// table entries, then the runs.
std::vector<uint8_t> runLengthBmp(int width, int height, int bits, const std::vector<uint8_t>& runs) {
  // The pixel data follows the table: 14 + 40 + 1024 = 1078 for 8 bits, 14 + 40 + 64 = 118 for 4
  // bits.
  const uint32_t colours = 1u << bits, offset = 14 + 40 + 4 * colours;
  std::vector<uint8_t> b = {'B', 'M'};
  auto put = [&](uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  put(offset + static_cast<uint32_t>(runs.size()), 4), put(0, 4), put(offset, 4);
  put(40, 4), put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4), put(1, 2);
  // The compression field is 1 for 8-bit runs and 2 for 4-bit runs. The data size is filled in as
  // well, since it cannot be worked out from width and height once the rows are packed.
  put(static_cast<uint32_t>(bits), 2), put(bits == 8 ? 1 : 2, 4), put(static_cast<uint32_t>(runs.size()), 4);
  put(2835, 4), put(2835, 4), put(colours, 4), put(0, 4);
  // 77 is odd, so k * 77 % 256 gives 256 different reds: a wrongly decoded index shows as a wrong
  // colour. Entry 1 is red 77, green 239, blue 16.
  for (uint32_t k = 0; k < colours; ++k) put((k * 16 % 256) | (255 - k * 16 % 256) << 8 | (k * 77 % 256) << 16, 4);
  b.insert(b.end(), runs.begin(), runs.end());
  return b;
}

// Runs, stretches of single pixels with their padding, row ends and the end
// of the picture, in both kinds, against ImageMagick's reading of them.
TEST_F(BmpTool, RunLengthBmpsReadAsImageMagickReadsThem) {
  QM_LINUX_ONLY("ImageMagick, Pillow and netpbm, run through the shell");
  // A pair is a count and a value; 0, 0 ends a row and 0, 1 the picture. In RLE8, 0, 3, 1, 2, 3, 0
  // is three single pixels and a byte to reach an even length, and 5, 7 fills the row to 8. In
  // RLE4 each byte holds two pixels: 0, 5, 0x34, 0x56, 0x70, 0 gives 3, 4, 5, 6, 7 and a padding
  // byte.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"RLE8", runLengthBmp(8, 3, 8, {8, 5, 0, 0, 0, 3, 1, 2, 3, 0, 5, 7, 0, 0, 0, 4, 9, 8, 7, 6, 4, 1, 0, 1})},
      {"RLE4", runLengthBmp(8, 4, 4, {8, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 3, 0x99, 0, 0, 8, 0xcd, 0, 0, 2, 0xab,
                                      6, 0xef, 0, 1})},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    work.write("runs.bmp", bytes);
    // The picture serves as its own palette, so every colour has an exact match and a reported
    // change would mean a misread run.
    const ToolRun run = tool({at("runs.bmp"), at("out.bmp"), "--palette", at("runs.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("no pixel changed"), std::string::npos) << run.out;
    const std::vector<Rgba8> want = decodedByImageMagick(work.real("runs.bmp"));
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(decodedByImageMagick(work.real("out.bmp")) == want);
  }
}

TEST_F(BmpTool, RefusesWhatItCannotReadAndLeavesTheOutputAsItWas) {
  QM_LINUX_ONLY("ImageMagick, Pillow and netpbm, run through the shell");
  work.write("source.bmp", indexedSource(40));
  writtenBy(pillow("Image.open(sys.argv[1]).save(sys.argv[2], \"PNG\")"), work.real("source.bmp"), work.real("indexed.png"));
  writtenBy("convert {in} PNG24:{out}", work.real("source.bmp"), work.real("rgb.png"));
  writtenBy("convert -size 5000x2 xc:red PNG8:{out}", work.real("source.bmp"), work.real("wide.png"));
  const std::vector<uint8_t> png = work.read("indexed.png");
  work.write("truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
  std::vector<uint8_t> huge = indexedSource(40);
  for (size_t at : {18u, 22u}) huge[at + 2] = 0x10;  // 1,048,638 x 1,048,616
  work.write("huge.bmp", huge);
  const std::vector<uint8_t> bmp = indexedSource(40);
  // Rows are 64 bytes, so 100 fewer lose one whole row and part of another while the header still
  // promises all 40.
  work.write("truncated.bmp", std::vector<uint8_t>(bmp.begin(), bmp.end() - 100));
  writeText(work.real("text.png"), "no picture at all\n");
  std::string bright = palFile();
  // The text starts with a blank, so the position of the first line end less one is the length of
  // the first number: for one digit, 2 - 1 = 1. Its replacement, 64, is one more than a component
  // may be.
  bright.replace(bright.find(' ') + 1, bright.find(" \r\n") - 1, "64");
  writeText(work.real("bright.pal"), bright);
  writeText(work.real("short.pal"), " 0 \r\n 1 \r\n");

  // Exit code 1 goes with a file that cannot be used, 2 with a wrong command line. The text is a
  // part of what the tool prints on its error stream.
  struct Refusal {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  const std::vector<Refusal> cases = {
      {{at("rgb.png"), at("out.bmp")}, 1, "--palette FILE"},
      {{at("source.bmp"), at("out.bmp")}, 1, "--palette"},
      {{at("truncated.png"), at("out.bmp")}, 1, "nothing was written"},
      {{at("wide.png"), at("out.bmp")}, 1, "at most 4096 x 4096"},
      {{at("huge.bmp"), at("out.bmp"), "--palette", at("source.bmp")}, 1, "at most 4096 x 4096"},
      {{at("truncated.bmp"), at("out.bmp"), "--palette", at("source.bmp")}, 1, "ends before its last row"},
      {{at("text.png"), at("out.bmp")}, 1, "neither a PNG nor a BMP"},
      {{at("missing.png"), at("out.bmp")}, 1, "No such file or directory"},
      {{at("rgb.png"), at("out.bmp"), "--palette", at("bright.pal")}, 1, "no colour of components 0..63"},
      {{at("rgb.png"), at("out.bmp"), "--palette", at("short.pal")}, 1, "input past end of file"},
      {{at("rgb.png"), at("out.bmp"), "--palette", at("rgb.png")}, 1, "a picture without a palette"},
      {{at("indexed.png")}, 2, "OUT is required"},
      {{at("indexed.png"), at("out.bmp"), "--colours", "8"}, 2, "--colours"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 2 ? c.args[2] + " " + c.args.back() : ""));
    // Written again before each case, so that damage done by one refusal cannot carry over into
    // the next.
    writeText(work.real("out.bmp"), "the old picture");
    const ToolRun run = tool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(readText(work.real("out.bmp")), "the old picture");
  }
}

}  // namespace
}  // namespace qm::test
