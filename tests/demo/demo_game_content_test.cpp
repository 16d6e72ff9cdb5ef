// Facts the engine relies on in the demo game's data: the font list, the
// sheet's colour pixels, the map's walls and the characters' start cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/lower_case.h"

namespace {

namespace fs = std::filesystem;

const fs::path game = fs::path(QM_SOURCE_DIR) / "game";

std::vector<uint8_t> bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | uint32_t(b[at + 3]) << 24;
}

// Pixel (x, y) of an uncompressed 8-bit BMP, rows stored bottom-up.
uint8_t bmpPixel(const std::vector<uint8_t>& b, int x, int y) {
  const int width = int(le32(b, 18)), height = int(le32(b, 22));
  return b[1078 + size_t(height - 1 - y) * size_t(width) + size_t(x)];
}

struct Map {
  std::vector<int> cells;  // layer * 10000 + x * 100 + y
  int at(int x, int y, int layer) const { return cells[size_t(layer * 10000 + x * 100 + y)]; }
};

Map loadMap() {
  std::ifstream in(game / "maps" / "rpgmap.dat");
  Map m;
  for (int v; in >> v;) m.cells.push_back(v);
  return m;
}

TEST(DemoGameContent, PicturesAreEightBitWithFullColourTables) {
  for (const char* name : {"tiles/tiles.bmp", "tiles/stats.bmp", "tiles/title.bmp", "tiles/letter.bmp",
                           "tiles/villmap.bmp", "font/type02.bmp"}) {
    const auto b = bytesOf(game / name);
    ASSERT_GT(b.size(), 1078u) << name;
    EXPECT_EQ(le32(b, 14), 40u) << name;
    EXPECT_EQ(b[28], 8) << name;
    EXPECT_EQ(le32(b, 30), 0u) << name;  // uncompressed
    EXPECT_EQ(le32(b, 18) % 4, 0u) << name;
    EXPECT_EQ(b.size(), 1078 + size_t(le32(b, 18)) * le32(b, 22)) << name;
  }
  EXPECT_EQ(le32(bytesOf(game / "tiles/tiles.bmp"), 22), 400u);
  EXPECT_EQ(le32(bytesOf(game / "tiles/stats.bmp"), 22), 400u);
  EXPECT_LE(le32(bytesOf(game / "tiles/title.bmp"), 22), 141u);  // keeps the memory lines visible
}

TEST(DemoGameContent, FontListNamesSeventyFiveGlyphsWithTheCommaQuoted) {
  std::ifstream in(game / "font" / "type02.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream lines(text);
  std::vector<std::string> fields;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    fields.push_back(line);
  }
  ASSERT_EQ(fields.size(), 75u);
  int quoted = 0;
  for (const auto& f : fields) {
    if (f == "\",\"") ++quoted;
    else EXPECT_EQ(f.size(), 1u) << f;
  }
  EXPECT_EQ(quoted, 1);
  const std::string needed = "ABZabz09.!?()-:/'";
  for (char c : needed) EXPECT_NE(std::find(fields.begin(), fields.end(), std::string(1, c)), fields.end()) << c;
}

TEST(DemoGameContent, SheetCarriesTheKeyAndTextColours) {
  const auto b = bytesOf(game / "tiles" / "tiles.bmp");
  EXPECT_EQ(bmpPixel(b, 288, 169), 0);  // character frames are see-through where 0
  std::array<uint8_t, 4> gradient{};
  for (int k = 0; k < 4; ++k) gradient[size_t(k)] = bmpPixel(b, 289 + k, 170);
  for (uint8_t c : gradient) EXPECT_NE(c, 0);
  // Text-box tiles 108..112 (grid row 6 of the lower half) are drawn.
  for (int slot = 108; slot <= 112; ++slot) {
    const int x0 = 17 * (slot % 18), y0 = 200 + 17 * (slot / 18);
    int painted = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) painted += bmpPixel(b, x0 + x, y0 + y) != 0;
    EXPECT_GT(painted, 0) << "text-box tile " << slot;
  }
}

TEST(DemoGameContent, StatusBackgroundHasItsTwoColourPixels) {
  const auto b = bytesOf(game / "tiles" / "stats.bmp");
  EXPECT_NE(bmpPixel(b, 31, 31), 0);
  EXPECT_NE(bmpPixel(b, 32, 31), 0);
  EXPECT_NE(bmpPixel(b, 31, 31), bmpPixel(b, 32, 31));
}

TEST(DemoGameContent, MapIsWalledAroundAndTheStartCellsAreFree) {
  const Map m = loadMap();
  ASSERT_EQ(m.cells.size(), 40000u);
  for (int v : m.cells) ASSERT_TRUE(v >= 0 && v <= 255);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(m.at(i, 0, 3), 1) << "top edge " << i;
    EXPECT_EQ(m.at(i, 99, 3), 1) << "bottom edge " << i;
    EXPECT_EQ(m.at(0, i, 3), 1) << "left edge " << i;
    EXPECT_EQ(m.at(99, i, 3), 1) << "right edge " << i;
  }
  // The five characters' start cells.
  for (auto [x, y] : {std::pair{2, 6}, {16, 6}, {26, 18}, {27, 18}, {42, 22}}) EXPECT_EQ(m.at(x, y, 3), 0);
  // The inn's door is closed and a wall until the story opens it.
  EXPECT_EQ(m.at(37, 14, 1), 50);
  EXPECT_EQ(m.at(37, 14, 3), 1);
  // Something to walk under: tree tops and roofs on layer 2 over open cells.
  int roofsOverOpen = 0;
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) roofsOverOpen += m.at(x, y, 2) != 255 && m.at(x, y, 3) == 0;
  EXPECT_GT(roofsOverOpen, 20);
}

}  // namespace

namespace {

// A text line is read as a script line whenever its block is skipped, so
// one that begins with "if", "end" or "rem" would open or close a block.
TEST(DemoGameContent, NoTextLineLooksLikeABlockLine) {
  for (const auto& e : fs::directory_iterator(game / "script")) {
    std::ifstream in(e.path(), std::ios::binary);
    bool inBox = false;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string low = qm::lowerCased(line);
      if (low == "textbox") { inBox = true; continue; }
      if (low == "closetextbox") { inBox = false; continue; }
      if (!inBox) continue;
      // A comma would split the line in two; the demo quotes such lines.
      EXPECT_TRUE(low.find(',') == std::string::npos || (!low.empty() && low[0] == '"'))
          << e.path().filename() << " line " << lineNo << ": " << line;
      std::vector<std::string> fields;
      if (!low.empty() && low[0] == '"') {
        fields.push_back(low.substr(1));
      } else {
        std::istringstream parts(low);
        for (std::string f; std::getline(parts, f, ',');) fields.push_back(f);
      }
      for (auto f : fields) {
        f.erase(0, f.find_first_not_of(" \t"));
        for (const char* word : {"if", "end", "rem"})
          EXPECT_NE(f.rfind(word, 0), 0u) << e.path().filename() << " line " << lineNo << ": " << line;
      }
    }
  }
}

}  // namespace
