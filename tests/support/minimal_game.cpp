/*
 * Builds a whole game folder out of computed data: each picture, table and map is made in memory,
 * wrapped by one of the small encoders here and written through the TempGameDir. Pixel values
 * follow from their position, so a test can work out which colour to expect at a given place.
 */
#include "support/minimal_game.h"

#include "bmp8_writer.h"

namespace qm::test {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// A minus sign or a space comes first, and a space follows the digits: 60 becomes " 60 " and -1
// becomes "-1 ".
std::string numberLines(const std::vector<long>& values) {
  std::string text;
  for (long v : values) text += (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " \r\n";
  return text;
}

}  // namespace

std::vector<uint8_t> makeBmp8(int width, int height, const std::vector<uint8_t>& topDown,
                              const std::vector<uint32_t>& bgrColours) {
  ColourTable colours{};
  for (uint32_t k = 0; k < 256; ++k) {
    // The top byte goes to the first colour member and the low byte to the last. Entries beyond
    // the given list become greys, k in all three.
    const uint32_t bgr = k < bgrColours.size() ? bgrColours[k] : (k | (k << 8) | (k << 16));
    colours[k] = Rgb{uint8_t(bgr >> 16), uint8_t(bgr >> 8), uint8_t(bgr)};
  }
  return encodeBmp8(width, height, topDown, colours);
}

std::vector<uint8_t> makeImageSave(const std::vector<uint8_t>& data, uint16_t segment) {
  std::vector<uint8_t> out = {0xFD};
  put16(out, segment);
  put16(out, 0);
  // The length field has 16 bits, so `data` may hold at most 65535 bytes. A full screen's 63999 is
  // stored low byte first, as FF F9.
  put16(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> makeScreenSave(const std::vector<uint8_t>& frame) {
  return makeImageSave(std::vector<uint8_t>(frame.begin(), frame.begin() + 63999));
}

void writeMinimalGame(const TempGameDir& dir, const std::string& mainScript) {
  // Font: digits, the position line's letters and brackets; ink (colour 2)
  // is a filled square inset by one pixel.
  const std::string glyphs = "0123456789()XYposQuilmarshV.Frey:bt";
  std::string list;
  for (char c : glyphs) list += std::string(1, c) + "\r\n";
  dir.write("font\\type02.txt", list);
  std::vector<uint8_t> font(160 * 56, 0);
  for (size_t g = 0; g < glyphs.size(); ++g) {
    // Glyphs lie in blocks of 25, five to a row, with 10 pixels between cells and 50 between
    // blocks. Glyph 27 is the third of the second block: x0 = 1 + 50 + 20 = 71, y0 = 1.
    int x0 = 1 + 50 * static_cast<int>(g / 25) + 10 * static_cast<int>((g % 25) % 5);
    int y0 = 1 + 10 * static_cast<int>((g % 25) / 5);
    for (int r = 1; r < 7; ++r)
      for (int c = 1; c < 7; ++c) font[static_cast<size_t>((y0 + r) * 160 + x0 + c)] = 2;
  }
  dir.write("font\\type02.bmp", makeBmp8(160, 56, font));

  std::vector<uint8_t> portrait = {0x00, 0x03, 64, 0};  // 96 * 8, 64
  // Four header bytes plus 96 * 64 = 6144 pixels of colour 7 make 6148.
  portrait.resize(6148, 7);
  dir.write("tiles\\Charhd01.bsp", makeImageSave(portrait));
  dir.write("tiles\\Charhd02.bsp", makeImageSave(portrait));
  dir.write("tiles\\Charhd03.bsp", makeImageSave(portrait));

  std::vector<uint8_t> title(320 * 100);
  for (size_t i = 0; i < title.size(); ++i) title[i] = static_cast<uint8_t>(i % 64);
  dir.write("tiles\\title.bmp", makeBmp8(320, 100, title));

  std::vector<long> clock = {60, 24};
  // Hours 6 to 19 get 59, the other ten get -1.
  for (int h = 0; h < 24; ++h) clock.push_back(h >= 6 && h < 20 ? 59 : -1);
  dir.write("data\\date\\date.txt", numberLines(clock));

  // Sheets: every 16x16 cell a solid colour of its own; key colour 250 at
  // (288, 169), gradient 251..254 at (289..292, 170).
  std::vector<uint8_t> sheet(64000, 0);
  // Cells start every 17 pixels, which leaves a line of colour 0 between them. The 198 cells take
  // colours 1 to 198, so the remainder by 240 never repeats one.
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 18; ++c)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          sheet[static_cast<size_t>((17 * r + y) * 320 + 17 * c + x)] = static_cast<uint8_t>(1 + (r * 18 + c) % 240);
  sheet[169 * 320 + 288] = 250;
  // These pixels are the top left of the last cell (row 10, column 17), so they must be set after
  // the cells are filled.
  for (int k = 0; k < 4; ++k) sheet[static_cast<size_t>(170 * 320 + 289 + k)] = static_cast<uint8_t>(251 + k);
  dir.write("tiles\\tiles1.bsp", makeScreenSave(sheet));
  dir.write("tiles\\tiles2.bsp", makeScreenSave(sheet));
  dir.write("tiles\\stats.bsp", makeScreenSave(std::vector<uint8_t>(64000, 3)));
  // The converter's 320x400 sources: both halves the same sheet.
  std::vector<uint8_t> tall(sheet);
  tall.insert(tall.end(), sheet.begin(), sheet.end());
  dir.write("tiles\\tiles.bmp", makeBmp8(320, 400, tall));
  dir.write("tiles\\stats.bmp", makeBmp8(320, 400, tall));

  std::vector<long> palette;
  // Three 6-bit levels are packed into one number: k = 100 gives 36 + 256 * 25 + 65536 * 6 =
  // 399652.
  for (long k = 0; k < 256; ++k) palette.push_back((k % 64) + 256 * ((k / 4) % 64) + 65536 * ((k / 16) % 64));
  dir.write("tiles\\tiles.pal", numberLines(palette));
  dir.write("tiles\\stats.pal", numberLines(palette));

  // Map: grass (tile 1) on layer 0, nothing else, walls around the edge.
  std::vector<long> cells;
  cells.reserve(40000);
  for (int layer = 0; layer < 4; ++layer)
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) {
        bool edge = x == 0 || y == 0 || x == 99 || y == 99;
        // y runs fastest, then x, then the layer, so a cell's index is layer * 10000 + x * 100 +
        // y. Layers 1 and 2 hold 255 throughout.
        cells.push_back(layer == 0 ? 1 : layer == 3 ? (edge ? 1 : 0) : 255);
      }
  std::string map;
  for (long v : cells) map += " " + std::to_string(v) + " \r\n";
  dir.write("maps\\rpgmap.dat", map);

  dir.write("script\\mainscr.txt", mainScript);
}

}  // namespace qm::test
