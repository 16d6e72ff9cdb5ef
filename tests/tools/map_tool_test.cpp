// quillmarsh-map: export to TMX, the real Tiled renderer against the
// engine's drawing, the round trip, and the refusals of import.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "files/png/png_writer.h"
#include "gfx/frame_library.h"
#include "support/minimal_game.h"
#include "support/rgba_png_reader.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/map_tool_fixture.h"
#include "world/render.h"
#include "world/sheets.h"
#include "world/tile_map.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Equality here covers the file's format as well as its values: import must write the blanks and
// CR LF that mapText() puts around each number.
TEST_F(MapTool, ExportThenImportGivesTheSameMapFileByteForByte) {
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  ToolRun run = exportMap();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::exists(out.path() / "world.tiles.png"));
  EXPECT_TRUE(fs::exists(out.path() / "world.walls.png"));
  // Replaces the map before the import, so that the old contents cannot pass for the result:
  // equality at the end proves that import wrote the file.
  game.dir.write("maps\\rpgmap.dat", std::string("-999\r\n"));
  run = importMap(tmx);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "wrote maps\\rpgmap.dat\n");
  EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before);
}

TEST_F(MapTool, LayersAreCsvWithEmptyAsZeroAndTheWallTileAfterTheSheet) {
  ASSERT_EQ(exportMap().exitCode, 0);
  const std::string text = readText(tmx);
  EXPECT_NE(text.find("<data encoding=\"csv\">"), std::string::npos);
  // A TMX cell holds the tile number plus 1, with 0 for empty. The sheet's 126 tiles therefore
  // take 1 to 126, and the wall tile follows at 127.
  EXPECT_NE(text.find("spacing=\"1\" tilecount=\"126\" columns=\"18\""), std::string::npos);
  EXPECT_NE(text.find("firstgid=\"127\" name=\"walls\""), std::string::npos);
  // Row 0 of layer 1: x = 0 holds tile 0 (gid 1), x = 1 and 2 are empty, x = 3 holds tile 0 again.
  EXPECT_NE(text.find("name=\"layer 1\" width=\"100\" height=\"100\">\n  <data encoding=\"csv\">\n1,0,0,1,"),
            std::string::npos);
}

// Layers 0..2 of the whole map as the engine draws them (tiles keyed on
// colour 0 over a frame cleared to 0), one screen of 20 x 12 cells at a time.
std::vector<uint8_t> engineDrawing(Game& g) {
  // 100 cells of 16 pixels each way give 1600 by 1600, one palette index per pixel.
  std::vector<uint8_t> image(1600 * 1600, 0);
  Screen screen{};
  // The 100 columns divide evenly into screens of 20, but the rows do not divide by 12: the last
  // screen starts at row 96 and has 4 rows left. Hence the bounds on y and on the copied lines,
  // which have no counterpart for x.
  for (int top = 0; top < 100; top += 12)
    for (int left = 0; left < 100; left += 20) {
      clearFrame(screen, 0);
      // From the bottom layer up, so that higher tiles cover lower ones.
      for (int layer = 0; layer < 3; ++layer)
        for (int y = top; y < top + 12 && y < 100; ++y)
          for (int x = left; x < left + 20; ++x) {
            const uint8_t v = g.tileMap.at(x, y, layer);
            // 255 marks an empty cell and has no block in mapTiles; whatever the layers below drew
            // stays visible.
            if (v == 255) continue;
            std::span<const uint8_t> block(g.mapTiles.data() + static_cast<size_t>(v) * kTileBlockBytes,
                                           kTileBlockBytes);
            putImage(screen, block, static_cast<int16_t>((x - left) * 16), static_cast<int16_t>((y - top) * 16), 0);
          }
      // 12 rows of 16 pixels fill 192 lines of the screen; the lines below them are not copied.
      for (int sy = 0; sy < 192 && top * 16 + sy < 1600; ++sy)
        for (int sx = 0; sx < 320; ++sx)
          image[static_cast<size_t>((top * 16 + sy) * 1600 + left * 16 + sx)] =
              screen[static_cast<size_t>(sy * 320 + sx)];
    }
  return image;
}

// Pixels of the rendered map (x0, y0 upwards) that differ from the engine's
// palette indices: index 0 is the cleared frame, nothing drawn, transparent in Tiled.
struct Difference {
  // `first` is a position in the whole map's pixels, not in the compared area, and is set just
  // once, when the count leaves 0.
  int count = 0;
  std::string first;
};
// Compares one area of the picture. indexAt takes coordinates within the area, while x0 and y0
// shift the lookup in `rgba`, which must be 1600 pixels wide with 4 bytes each. The caller keeps
// the area inside the picture, as nothing here checks it.
template <typename IndexAt>
Difference compareArea(const std::vector<uint8_t>& rgba, int x0, int y0, int width, int height, IndexAt indexAt,
                       const std::array<Rgb6, 256>& registers) {
  Difference d;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t index = indexAt(x, y);
      const uint8_t* p = &rgba[(static_cast<size_t>(y0 + y) * 1600 + static_cast<size_t>(x0 + x)) * 4];
      const Rgb6& c = registers[index];
      // For index 0 the alpha alone counts, since a fully transparent pixel has no visible colour.
      // Any other index must be fully opaque and match the register after its components are
      // expanded to the picture's range.
      const bool same = index == 0 ? p[3] == 0
                                   : p[3] == 255 && p[0] == expandComponent(c.r) && p[1] == expandComponent(c.g) &&
                                         p[2] == expandComponent(c.b);
      if (!same && d.count++ == 0) d.first = "(" + std::to_string(x0 + x) + ", " + std::to_string(y0 + y) + ")";
    }
  return d;
}

// Compares Tiled's picture with the engine twice: the whole map drawn tile by tile, then three
// screens from drawWorld(), so that the drawing used in play is covered too.
TEST_F(MapTool, TiledRasterizerDrawsWhatTheEngineDraws) {
  if (std::system("command -v tmxrasterizer >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "tmxrasterizer (Debian: tiled) is not installed";
  ASSERT_EQ(exportMap().exitCode, 0);
  const fs::path png = out.path() / "world.png";
  // The walls layer is hidden because the engine's picture covers layers 0 to 2 only, and
  // smoothing is off so that no pixel gets a blended colour.
  ToolRun run = runTool("tmxrasterizer", {"--hide-layer", "walls", "--no-smoothing", tmx.string(), png.string()},
                        {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", out.path().string()}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(readRgba(png, width, height, rgba));
  ASSERT_EQ(width, 1600);
  ASSERT_EQ(height, 1600);

  Game& g = game.g();
  loadMap(g);
  loadTileSheets(g);
  // The expected colours are read from the registers, so the palette must be set before the
  // comparison.
  g.run.platform->setAllColourRegisters(g.basePalette);
  const auto& registers = g.run.platform->colourRegisters();

  // The whole map, tile by tile with putImage.
  const std::vector<uint8_t> drawn = engineDrawing(g);
  // Of 2560000 pixels more than 1000000 must be drawn. A sheet that failed to load would leave the
  // drawing blank, and this stops the test with the cause instead of a long count of differences.
  ASSERT_GT(std::count_if(drawn.begin(), drawn.end(), [](uint8_t i) { return i != 0; }), 1000000) << "sheet not loaded";
  Difference d = compareArea(
      rgba, 0, 0, 1600, 1600, [&](int x, int y) { return drawn[static_cast<size_t>(y * 1600 + x)]; }, registers);
  EXPECT_EQ(d.count, 0) << "first differing pixel " << d.first;

  // Screens of drawWorld itself, with no characters, including both map edges.
  g.actorCount = 0;
  // Camera positions in cells. 80 is the last x whose 20 columns fit into 100; with y 87 the 200
  // lines end at 87 * 16 + 200 = 1592, within the picture's 1600, while 88 would reach 1608.
  for (auto [cx, cy] : {std::pair{0, 0}, std::pair{37, 21}, std::pair{80, 87}}) {
    g.cameraX = static_cast<int16_t>(cx);
    g.cameraY = static_cast<int16_t>(cy);
    clearFrame(g.frameBuffer, 0);
    drawWorld(g);
    d = compareArea(
        rgba, cx * 16, cy * 16, 320, 200, [&](int x, int y) { return g.frameBuffer[static_cast<size_t>(y * 320 + x)]; },
        registers);
    EXPECT_EQ(d.count, 0) << "camera " << cx << ", " << cy << ": first differing pixel " << d.first;
  }
}

// Tiled writes the file anew in its own way, so import is tested on a layout that did not come
// from the tool's export.
TEST_F(MapTool, AMapSavedAgainByTiledImportsUnchanged) {
  if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed";
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  ASSERT_EQ(exportMap().exitCode, 0);
  const fs::path resaved = out.path() / "resaved.tmx";
  ToolRun run = runTool("tiled", {"--export-map", "tmx", tmx.string(), resaved.string()},
                        {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", out.path().string()}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  game.dir.write("maps\\rpgmap.dat", std::string("-999\r\n"));
  run = importMap(resaved);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // An unchanged map must also come through without a warning.
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before);
}

// Such cells are reported on standard error, yet the export succeeds: exit code 0 and a count for
// each layer with its first cell.
TEST_F(MapTool, ExportNamesCellsThatCannotComeBackUnchanged) {
  // mapText() takes a plain function pointer, so the lambda must not capture anything. The sheet
  // in the TMX has tiles 0 to 125, which leaves 200 without a number; 255 on layer 3 is neither of
  // the values 0 and 1 used there, and it fills all 10000 cells.
  game.dir.write("maps\\rpgmap.dat", mapText([](int x, int y, int layer) -> uint8_t {
                   if (x == 4 && y == 2 && layer == 1) return 200;
                   if (layer == 3) return 255;
                   return cellValue(x, y, layer);
                 }));
  ToolRun run = exportMap();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("1 cell(s) of layer 1 (first: x 4, y 2, layer 1 holds 200) will read back as 255 (empty)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("10000 cell(s) of layer 3"), std::string::npos) << run.err;
}

// One edit of the exported file and a part of the message it must cause; `what` merely labels a
// failure. `from` has to occur in the export, or importEdited() fails the row.
struct Refusal {
  const char* what;
  const char* from;
  const char* to;
  const char* message;
};

TEST_F(MapTool, ImportRefusesWhatTheMapCannotHoldAndKeepsTheOldFile) {
  ASSERT_EQ(exportMap().exitCode, 0);
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  // The first cell of layer 0 holds tile 0, written as 1, so the pattern ending in "1," hits it.
  // 200 lies beyond 127, the last number either tileset gives out. 2147483649 is 2 to the power of
  // 31, the flag Tiled sets for a horizontal flip, plus 1. Dropping "1," altogether leaves 9999
  // cells.
  const Refusal refusals[] = {
      {"map size", "width=\"100\" height=\"100\" tilewidth", "width=\"120\" height=\"100\" tilewidth",
       "the map is 120x100 cells; it must be 100x100"},
      {"layer size", "name=\"layer 2\" width=\"100\"", "name=\"layer 2\" width=\"99\"",
       "the layer \"layer 2\" is 99x100 cells; it must be 100x100"},
      {"missing layer", "name=\"layer 1\"", "name=\"upper\"", "the map lacks the layer \"layer 1\""},
      {"tile beyond the sheet", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n200,",
       "layer \"layer 0\", cell x 0, y 0: tile id 200, which no tileset of the map holds"},
      {"tile of the wall tileset on a tile layer", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n127,",
       "layer \"layer 0\", cell x 0, y 0: the wall tile on a tile layer"},
      {"flipped tile", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n2147483649,",
       "a flipped or rotated tile"},
      {"unknown compression", "<data encoding=\"csv\">\n1,", "<data encoding=\"base64\" compression=\"lzma\">\n1,",
       "layer \"layer 0\": the layer uses the compression \"lzma\", which Tiled does not write"},
      {"short data", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n", "holds 9999 cells instead of 10000"},
      {"malformed XML", "</map>", "</mop>", "line "},
      {"missing external tileset", "<tileset firstgid=\"127\"", "<tileset source=\"walls.tsx\" firstgid=\"127\"",
       "the tileset file \"walls.tsx\" is not there"},
  };
  // The edits do not add up: each starts from the untouched export, because importEdited() saves
  // its result under another name.
  for (const Refusal& r : refusals) {
    ToolRun run = importEdited(r.from, r.to);
    EXPECT_EQ(run.exitCode, 1) << r.what;
    EXPECT_NE(run.err.find(r.message), std::string::npos) << r.what << ": " << run.err;
    EXPECT_NE(run.err.find("maps\\rpgmap.dat is left unchanged"), std::string::npos) << r.what;
    // Checked after every row, so a refusal that had already begun to write the map would show at
    // once.
    EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before) << r.what;
  }
}

TEST_F(MapTool, ImportReadsBase64ZlibLayers) {
  ASSERT_EQ(exportMap().exitCode, 0);
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  // Layer 0 stored as Tiled stores it in the zlib layer format.
  std::vector<uint8_t> raw;
  // TMX stores cells row by row, unlike the map file, which goes column by column; hence y is the
  // outer loop.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const uint32_t gid = 1u + cellValue(x, y, 0);
      // Four bytes per cell, lowest first: the cell at x 1, y 0 holds tile 7, so its number 8
      // becomes 8, 0, 0, 0.
      for (int b = 0; b < 4; ++b) raw.push_back(static_cast<uint8_t>(gid >> (8 * b)));
    }
  // The size is both input and output: compress() receives the room available and leaves the bytes
  // used. The buffer is then cut to that size, or its unused tail would be encoded too.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  packed.resize(packedSize);
  std::string text = readText(tmx);
  const size_t start = text.find("<data encoding=\"csv\">");
  // Searching from `start` finds the end of layer 0's own data. The closing tag is kept, while the
  // opening one is replaced, since it names the encoding.
  const size_t end = text.find("</data>", start);
  text.replace(start, end - start, "<data encoding=\"base64\" compression=\"zlib\">\n" + base64(packed) + "\n");
  writeText(tmx, text);
  game.dir.write("maps\\rpgmap.dat", std::string("-999\r\n"));
  ToolRun run = importMap(tmx);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before);
}

TEST_F(MapTool, ImportLeavesOutForeignLayersWithAWarning) {
  ASSERT_EQ(exportMap().exitCode, 0);
  // One "0" and 9999 times ",0" make the 10000 cells of a full layer, so its name is the only
  // thing foreign about it.
  std::string zeros = "0";
  for (int i = 1; i < 10000; ++i) zeros += ",0";
  std::string text = readText(tmx);
  // 6 is the length of "</map>", which the new text puts back at its end.
  text.replace(text.find("</map>"), 6,
               "<layer id=\"9\" name=\"notes\" width=\"100\" height=\"100\"><data encoding=\"csv\">" + zeros +
                   "</data></layer>\n<objectgroup id=\"10\" name=\"marks\"/>\n</map>");
  writeText(tmx, text);
  ToolRun run = importMap(tmx);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("warning: the layer \"notes\" is not part of the map and is left out"), std::string::npos);
  EXPECT_NE(run.err.find("warning: the objectgroup \"marks\" is not part of the map"), std::string::npos);
}

// Covers a call without a subcommand, one without a file, a game folder that does not exist, and a
// misspelt subcommand. The last has its option in front, so the tool must skip --game-dir and its
// value to name "expotr" as the wrong word.
TEST_F(MapTool, UsageErrorsExitWithTwo) {
  EXPECT_EQ(runTool(mapTool(), {}).exitCode, 2);
  EXPECT_EQ(runTool(mapTool(), {"export"}).exitCode, 2);
  EXPECT_EQ(runTool(mapTool(), {"import", "--game-dir", (out.path() / "none").string(), "x.tmx"}).exitCode, 2);
  const ToolRun unknown = runTool(mapTool(), {"--game-dir", game.dir.path().string(), "expotr", "x.tmx"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.err, "quillmarsh-map: unknown subcommand \"expotr\" (export or import)\n");
}

// The command line is well formed here, so the exit code is 1 for a failed write and not the 2 of
// a usage error.
TEST_F(MapTool, ExportToAFolderSaysSoAndWritesNothing) {
  fs::create_directory(out.path() / "maps");
  const ToolRun r = runTool(mapTool(), {"export", "--game-dir", game.dir.path().string(), (out.path() / "maps").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quillmarsh-map: " + (out.path() / "maps").string() + ": cannot write the file (is a folder)\n");
  // The fixture leaves `out` empty, so the one entry is the folder made above; pictures written
  // beside it would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1) << "files beside the folder";
}

}  // namespace
}  // namespace qm::test
