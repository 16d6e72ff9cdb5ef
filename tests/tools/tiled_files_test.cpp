// quillmarsh-map and the files Tiled itself writes: every layer format in
// TMX and JSON, external tilesets, groups, and the refusals of what the game
// cannot hold or Tiled would show otherwise.
#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <filesystem>
#include <functional>

#include "files/png/png_writer.h"
#include "platform/panel_font.h"
#include "support/linux_only.h"
#include "support/rgba_png_reader.h"
#include "tools/map_tool_fixture.h"
#include "world/sheets.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// A layer is 100 by 100 cells with one 32-bit gid each, so 100 * 100 * 4 = 40000 bytes. The
// refusal of data that unpacks too long names the same number.
constexpr size_t kLayerBytes = 100 * 100 * 4;

// Packs `raw` in a single deflate call. Z_FINISH can end in one call because the buffer is as
// large as deflateBound says the result may get. The window bits choose the wrapper: 15 is a zlib
// header with the largest window, 31 is 15 + 16, which makes zlib write a gzip header and trailer
// instead.
std::vector<uint8_t> zlibPacked(const std::vector<uint8_t>& raw, bool gzip) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
  // The bound depends on the stream's settings, so it is asked for after deflateInit2; a gzip
  // wrapper is longer than a zlib one.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())));
  // zlib declares the input pointer without const unless told otherwise, but deflate only reads
  // through it.
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // The buffer was sized for the worst case. It is cut to the bytes written while the stream still
  // holds its count, before deflateEnd.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Like zlibPacked, packs into a buffer of the worst-case size and then cuts it to the size
// ZSTD_compress returns. The 3 is the compression level; it changes the size of the result, not
// what it unpacks to.
std::vector<uint8_t> zstdPacked(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out(ZSTD_compressBound(raw.size()));
  out.resize(ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3));
  return out;
}

// A <data> element of `bytes` (little-endian gids) in one of Tiled's formats.
std::string dataElement(const std::string& format, const std::vector<uint8_t>& bytes) {
  // Plain base64 carries no compression attribute, so it cannot share the line below that writes
  // the format's name into one.
  if (format == "base64") return "<data encoding=\"base64\">" + base64(bytes) + "</data>";
  if (format == "zstd")
    return "<data encoding=\"base64\" compression=\"zstd\">" + base64(zstdPacked(bytes)) + "</data>";
  // Here the format is "zlib" or "gzip", and its name serves twice: as the compression attribute
  // and to choose the wrapper, so the two cannot disagree.
  return "<data encoding=\"base64\" compression=\"" + format + "\">" + base64(zlibPacked(bytes, format == "gzip")) +
         "</data>";
}

// Builds a whole layer of empty cells in any of the six formats. CSV and XML spell their cells as
// text and are made here; the packed ones go through dataElement.
std::string zeroDataElement(const std::string& format) {
  std::string cells;
  if (format == "csv" || format == "xml") {
    // CSV puts a comma before each cell but the first ("0,0,0"), so there is no empty entry at
    // either end. In XML a <tile/> without a gid is an empty cell.
    for (int i = 0; i < 10000; ++i) cells += format == "csv" ? (i ? ",0" : "0") : "<tile/>";
    return format == "csv" ? "<data encoding=\"csv\">" + cells + "</data>" : "<data>" + cells + "</data>";
  }
  // Gid 0 is the empty cell, so 40000 zero bytes are 10000 empty cells.
  return dataElement(format, std::vector<uint8_t>(kLayerBytes, 0));
}

// A layer format and the text that shows Tiled really saved in it. JSON has no counterpart of the
// XML cells, so csv and xml share the mark of a plain number array.
struct Written {
  const char* format;
  const char* tmxMark;
  const char* jsonMark;
};

// Tiled keeps the layer format of the last layer it read; a probe layer at
// the end makes it save the whole map in each format it offers.
TEST_F(MapTool, EveryLayerFormatTiledSavesImportsToTheSameMap) {
  QM_NEEDS_TILED();
  ASSERT_EQ(exportMap().exitCode, 0);
  // The map as the game holds it. Each import below has to bring back exactly these bytes.
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  const Written formats[] = {
      {"csv", "<data encoding=\"csv\">", "\"data\":[1"},
      {"xml", "<tile gid=", "\"data\":[1"},
      {"base64", "<data encoding=\"base64\">", "\"encoding\":\"base64\""},
      {"zlib", "compression=\"zlib\"", "\"compression\":\"zlib\""},
      {"gzip", "compression=\"gzip\"", "\"compression\":\"gzip\""},
      {"zstd", "compression=\"zstd\"", "\"compression\":\"zstd\""},
  };
  for (const Written& w : formats) {
    // The export is read afresh for each format, so a source holds one probe layer and not those
    // of earlier rounds.
    std::string text = readText(tmx);
    // The 6 is the length of "</map>". The new text ends with that tag again, which leaves the
    // probe as the last layer in the file.
    text.replace(text.find("</map>"), 6,
                 "<layer id=\"9\" name=\"probe\" width=\"100\" height=\"100\">" + zeroDataElement(w.format) +
                     "</layer>\n</map>");
    const fs::path source = out.path() / "probe.tmx";
    writeText(source, text);
    for (const char* kind : {"tmx", "json"}) {
      const fs::path saved = out.path() / (std::string("saved.") + kind);
      const ToolRun tiled = runTiled("tiled", {"--export-map", kind, source.string(), saved.string()});
      ASSERT_EQ(tiled.exitCode, 0) << w.format << " " << kind << ": " << tiled.err;
      const std::string savedText = readText(saved);
      // Without this check a Tiled that fell back to another format would let the import pass, and
      // the format named by the case would go untested.
      const std::string mark = std::string(kind) == "tmx" ? w.tmxMark : w.jsonMark;
      EXPECT_NE(savedText.find(mark), std::string::npos) << w.format << " " << kind << ": Tiled wrote another format";
      // Overwrites the game's map first, so that the comparison below fails if the import reports
      // success but writes nothing.
      game.dir.write("maps\\rpgmap.dat", std::string("-999\r\n"));
      const ToolRun run = importMap(saved);
      ASSERT_EQ(run.exitCode, 0) << w.format << " " << kind << ": " << run.err;
      // The whole error output is compared: the probe is left out with a warning, and no real
      // layer may cause another.
      EXPECT_EQ(run.err, "quillmarsh-map: warning: the layer \"probe\" is not part of the map and is left out\n");
      EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before) << w.format << " " << kind;
    }
  }
}

// Draws a map with Tiled's own rasterizer and returns its RGBA pixels. The checks are EXPECT
// because an ASSERT cannot stand in a function that returns a value; after a failure the caller
// may get an empty vector and must allow for it. The width of 1600 is 100 cells of 16 pixels.
std::vector<uint8_t> rasterized(MapTool& test, const fs::path& map, const fs::path& png) {
  const ToolRun run = test.runTiled("tmxrasterizer", {"--no-smoothing", map.string(), png.string()});
  EXPECT_EQ(run.exitCode, 0) << map << ": " << run.err;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  EXPECT_TRUE(readRgba(png, width, height, rgba)) << png;
  EXPECT_EQ(width, 1600);
  return rgba;
}

// Compares the two exports as pictures, since their texts have nothing in common, and then imports
// the JSON one to show that no cell was lost.
TEST_F(MapTool, AJsonExportIsAMapTiledDrawsAsTheTmxOne) {
  QM_NEEDS_TILED();
  const fs::path tmj = out.path() / "world.tmj";
  ASSERT_EQ(exportTo(tmj).exitCode, 0);
  // An opening brace shows that the .tmj name was enough to get JSON rather than TMX.
  EXPECT_EQ(readText(tmj).front(), '{');
  const std::vector<uint8_t> fromJson = rasterized(*this, tmj, out.path() / "json.png");
  ASSERT_EQ(exportMap().exitCode, 0);
  const std::vector<uint8_t> fromTmx = rasterized(*this, tmx, out.path() / "tmx.png");
  // If both drawings failed, two empty vectors would compare equal; this keeps that from counting
  // as a match.
  EXPECT_FALSE(fromTmx.empty());
  EXPECT_TRUE(fromJson == fromTmx) << "Tiled draws the JSON export otherwise";

  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  // The map is replaced before the import, so the equality at the end can only come from what the
  // JSON file holds.
  game.dir.write("maps\\rpgmap.dat", std::string("-999\r\n"));
  const ToolRun run = importMap(tmj);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before);
}

// The export with its "tiles" tileset moved into `folder/tiles.tsx` (and a
// JSON copy made by Tiled), the map naming it by `source`.
void externalTileset(const fs::path& tmx, const fs::path& folder, const std::string& source, const fs::path& map) {
  // Works on two copies: `tileset` is cut out and edited on its own while `text` stays unchanged,
  // so `start` and `end` still fit when the element is replaced at the end. `source` is written as
  // given and need not lead to `folder`, which lets a caller name the file by a path that must be
  // refused.
  std::string text = readText(tmx);
  const size_t start = text.find("<tileset firstgid=\"1\"");
  // The 10 is the length of "</tileset>", so the cut takes in the closing tag.
  const size_t end = text.find("</tileset>", start) + 10;
  std::string tileset = text.substr(start, end - start);
  // The 21 characters replaced are `<tileset firstgid="1"`. The first gid belongs to the map that
  // uses a tileset, so it stays in the map's reference and the file of its own gets an XML header
  // and a version.
  tileset.replace(0, 21, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\"");
  // A relative picture path is resolved from the file that holds it. The tileset moves to another
  // folder, so the path is made absolute to keep pointing at the exported picture.
  const std::string image = "source=\"world.tiles.png\"";
  tileset.replace(tileset.find(image), image.size(),
                  "source=\"" + (tmx.parent_path() / "world.tiles.png").string() + "\"");
  fs::create_directories(folder);
  writeText(folder / "tiles.tsx", tileset + "\n");
  text.replace(start, end - start, "<tileset firstgid=\"1\" source=\"" + source + "\"/>");
  writeText(map, text);
}

// The same map is imported in three shapes: TMX written here, TMX saved by Tiled, and JSON saved
// by Tiled with a JSON tileset. The tileset lies in a subfolder of the map's folder, which is
// allowed.
TEST_F(MapTool, ExternalTilesetsAreReadBelowTheMapsFolder) {
  QM_NEEDS_TILED();
  ASSERT_EQ(exportMap().exitCode, 0);
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  const fs::path linked = out.path() / "linked.tmx";
  externalTileset(tmx, out.path() / "sets", "sets/tiles.tsx", linked);
  // Tiled's own saves of it: TMX, and JSON with a JSON tileset.
  const fs::path saved = out.path() / "saved.tmx", savedJson = out.path() / "saved.tmj";
  ASSERT_EQ(runTiled("tiled", {"--export-map", "tmx", linked.string(), saved.string()}).exitCode, 0);
  ASSERT_EQ(runTiled("tiled", {"--export-tileset", "json", (out.path() / "sets/tiles.tsx").string(),
                               (out.path() / "sets/tiles.tsj").string()})
                .exitCode,
            0);
  ASSERT_EQ(runTiled("tiled", {"--export-map", "json", linked.string(), savedJson.string()}).exitCode, 0);
  // Tiled's JSON map still names the .tsx file. The name is changed to the .tsj copy so that the
  // import has to read a tileset in JSON too.
  std::string json = readText(savedJson);
  ASSERT_NE(json.find("sets\\/tiles.tsx"), std::string::npos);  // Tiled writes "/" as "\/"
  json.replace(json.find("tiles.tsx"), 9, "tiles.tsj");
  writeText(savedJson, json);
  for (const fs::path& map : {linked, saved, savedJson}) {
    game.dir.write("maps\\rpgmap.dat", std::string("-999\r\n"));
    const ToolRun run = importMap(map);
    ASSERT_EQ(run.exitCode, 0) << map << ": " << run.err;
    EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before) << map;
  }
}

// The map lies in maps/ and the real tileset beside it in sets/. Each case reaches that same sound
// file by another path, so the path alone is the reason for the refusal.
TEST_F(MapTool, TilesetPathsOutOfTheMapsFolderOrThroughLinksAreRefused) {
  QM_LINUX_ONLY("links made by the test");
  ASSERT_EQ(exportMap().exitCode, 0);
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  const fs::path maps = out.path() / "maps";
  fs::create_directories(maps / "real");
  // Both links are made before their targets exist, which symlinks allow; externalTileset creates
  // sets/tiles.tsx in the loop below. One link stands for a folder on the way, the other for the
  // file itself.
  fs::create_directory_symlink(out.path() / "sets", maps / "linked");
  fs::create_symlink(out.path() / "sets/tiles.tsx", maps / "real/tiles.tsx");
  // The second path starts inside the map's folder and climbs out only later: maps/real/../../sets
  // is sets/ beside maps/. Looking at the first step alone would miss it.
  const struct {
    std::string source;
    const char* message;
  } cases[] = {
      {"../sets/tiles.tsx", "the tileset file \"../sets/tiles.tsx\" leads out of the map's folder"},
      {"real/../../sets/tiles.tsx", "leads out of the map's folder"},
      {(out.path() / "sets/tiles.tsx").string(), "is an absolute path, outside the map's folder"},
      {"linked/tiles.tsx", "the tileset file \"linked/tiles.tsx\" leads through the link \"linked\""},
      {"real/tiles.tsx", "leads through the link \"tiles.tsx\""},
  };
  for (const auto& c : cases) {
    const fs::path map = maps / "m.tmx";
    externalTileset(tmx, out.path() / "sets", c.source, map);
    const ToolRun run = importMap(map);
    EXPECT_EQ(run.exitCode, 1) << c.source;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.source << ": " << run.err;
    // Each refusal also has to tell the user the way out, whatever its reason was.
    EXPECT_NE(run.err.find("(in Tiled: Embed Tileset, in the Tilesets view)"), std::string::npos) << run.err;
    EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before) << c.source;
  }
}

TEST_F(MapTool, LayersInsideGroupsAreFound) {
  QM_NEEDS_TILED();
  ASSERT_EQ(exportMap().exitCode, 0);
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  std::string text = readText(tmx);
  // The group opens before the layer with id 1 and closes before the one with id 3, so the layers
  // between them are inside and the rest stay at the top level.
  text.insert(text.find(" <layer id=\"1\""), " <group id=\"5\" name=\"ground\">\n");
  text.insert(text.find(" <layer id=\"3\""), " </group>\n");
  const fs::path grouped = out.path() / "grouped.tmx";
  writeText(grouped, text);
  for (const char* kind : {"tmx", "json"}) {
    const fs::path saved = out.path() / (std::string("saved.") + kind);
    ASSERT_EQ(runTiled("tiled", {"--export-map", kind, grouped.string(), saved.string()}).exitCode, 0);
    // Makes sure that Tiled kept the group in its save; a flattened file would import without
    // testing the search inside groups.
    ASSERT_NE(readText(saved).find("group"), std::string::npos) << kind;
    game.dir.write("maps\\rpgmap.dat", std::string("-999\r\n"));
    const ToolRun run = importMap(saved);
    ASSERT_EQ(run.exitCode, 0) << kind << ": " << run.err;
    EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before) << kind;
  }
  // The same layer name in a group and outside is no map.
  text.insert(text.find(" </group>"),
              " <layer id=\"7\" name=\"walls\" width=\"100\" height=\"100\">" + zeroDataElement("csv") + "</layer>\n");
  // Now one "walls" layer is in the group and another outside it. The import has to refuse rather
  // than pick one, and its message gives both paths so the user can find them.
  writeText(grouped, text);
  const ToolRun run = importMap(grouped);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the layer \"walls\" appears twice (\"ground/walls\" and \"walls\")"), std::string::npos)
      << run.err;
}

// An offset changes only where Tiled draws a layer, not which cells it holds, so the import
// succeeds with the same map and merely warns.
TEST_F(MapTool, LayersTiledDrawsShiftedAreNamedInAWarning) {
  ASSERT_EQ(exportMap().exitCode, 0);
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  std::string text = readText(tmx);
  // The group's offset applies to the layers inside it and adds to their own. Layer 0 has none,
  // giving 4, 0; layer 1 gets offsety -8.5 below, giving 4, -8.5.
  text.insert(text.find(" <layer id=\"1\""), " <group id=\"5\" name=\"ground\" offsetx=\"4\">\n");
  text.insert(text.find(" <layer id=\"3\""), " </group>\n");
  text.replace(text.find("name=\"layer 1\""), 14, "name=\"layer 1\" offsety=\"-8.5\"");
  writeText(tmx, text);
  game.dir.write("maps\\rpgmap.dat", std::string("-999\r\n"));
  const ToolRun run = importMap(tmx);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Comparing the whole output also shows that the layers outside the group, which are not
  // shifted, are not named.
  EXPECT_EQ(run.err,
            "quillmarsh-map: warning: Tiled draws the layer \"ground/layer 0\" shifted by 4, 0 pixels (its offset, with "
            "its groups'); the game draws it on its cells\n"
            "quillmarsh-map: warning: Tiled draws the layer \"ground/layer 1\" shifted by 4, -8.5 pixels (its offset, "
            "with its groups'); the game draws it on its cells\n");
  EXPECT_TRUE(game.dir.read("maps\\rpgmap.dat") == before);
}

// One edit that must be refused: `from` is text of the exported file, `to` replaces it, and
// `message` is a part of the expected error output. `what` only labels a failure.
struct Refusal {
  const char* what;
  std::string from;
  std::string to;
  const char* message;
};

// Runs each edit through `import`, which makes the edited file and imports it, so the same checks
// serve TMX and JSON. The game's map is compared after each case: a refusal must leave it as it
// was, not half written.
void expectRefusals(MapTool& test, const std::vector<uint8_t>& before, const std::vector<Refusal>& refusals,
                    const std::function<ToolRun(const Refusal&)>& import) {
  for (const Refusal& r : refusals) {
    const ToolRun run = import(r);
    EXPECT_EQ(run.exitCode, 1) << r.what;
    EXPECT_NE(run.err.find(r.message), std::string::npos) << r.what << ": " << run.err;
    EXPECT_TRUE(test.game.dir.read("maps\\rpgmap.dat") == before) << r.what;
  }
}

TEST_F(MapTool, TilesetsTiledWouldDrawOtherwiseThanTheGameAreRefused) {
  ASSERT_EQ(exportMap().exitCode, 0);
  // The opening text with the name picks out one tileset, because "walls" has tiles of the same
  // size and a shorter pattern could match either.
  const std::string tiles = "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" ";
  const std::string walls = "name=\"walls\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" columns=\"1\"";
  // The numbers depend on one another: 18 columns of 16 pixels with 17 gaps of 1 make 288 + 17 =
  // 305 pixels, and 7 rows of 18 make 126 tiles. Each case changes one value and leaves the others
  // right. With the spacing attribute removed the value counts as 0, hence that message.
  const std::vector<Refusal> refusals = {
      {"no spacing", "spacing=\"1\" ", "", "the tileset \"tiles\" has the spacing 0 where the game's is 1"},
      {"margin", "spacing=\"1\" ", "spacing=\"1\" margin=\"2\" ", "has the margin 2 where the game's is 0"},
      {"columns", "columns=\"18\"", "columns=\"17\"", "has the columns 17 where the game's is 18"},
      {"tile height", tiles, "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"15\" ",
       "has the tile height 15 where the game's is 16"},
      {"picture", "width=\"305\"", "width=\"306\"", "has the picture width 306 where the game's is 305"},
      {"tile offset", "<image source=\"world.tiles.png\"",
       "<tileoffset x=\"0\" y=\"4\"/><image source=\"world.tiles.png\"",
       "has the tile offset y 4 where the game's is 0"},
      {"wall columns", walls, "name=\"walls\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" columns=\"2\"",
       "the tileset \"walls\" has the columns 2 where the game's is 1"},
      {"no tile count", "tilecount=\"126\" ", "", "the tileset \"tiles\" has no tilecount"},
      {"tile count", "tilecount=\"126\" ", "tilecount=\"127\" ", "has the tile count 127 where the game's is 126"},
  };
  expectRefusals(*this, game.dir.read("maps\\rpgmap.dat"), refusals,
                 [&](const Refusal& r) { return importEdited(r.from, r.to); });
}

TEST_F(MapTool, CellsThatCannotBeReadAreRefusedWithTheirLayerAndCell) {
  ASSERT_EQ(exportMap().exitCode, 0);
  const fs::path tmj = out.path() / "world.tmj";
  ASSERT_EQ(exportTo(tmj).exitCode, 0);
  // The opening of the first layer's data with its first cell. The cases replace it, so the cells
  // they name are at x 0 or x 1 of row 0.
  const std::string start = "<data encoding=\"csv\">\n1,";
  // One cell too many, 40004 bytes: the smallest excess that still is a whole number of gids.
  std::vector<uint8_t> tooLong(kLayerBytes + 4, 0);
  // 4294967296 is 2^32, the first id that no longer fits in 32 bits. The XML cases hold just one
  // or two cells, yet the message must be about the bad id and not about the missing cells.
  const std::vector<Refusal> refusals = {
      {"XML word", start, "<data><tile gid=\"1\"/><tile gid=\"twenty\"/></data><!--",
       "layer \"layer 0\", cell x 1, y 0: the tile id \"twenty\" is not a number"},
      {"XML negative", start, "<data><tile gid=\"-1\"/></data><!--",
       "layer \"layer 0\", cell x 0, y 0: the tile id -1 is negative"},
      {"XML 2^32", start, "<data><tile gid=\"4294967296\"/></data><!--",
       "layer \"layer 0\", cell x 0, y 0: the tile id 4294967296 is beyond 32 bits"},
      {"CSV word", start, "<data encoding=\"csv\">\n1,twenty,",
       "layer \"layer 0\", cell x 1, y 0: the tile id \"twenty\""},
      {"CSV negative", start, "<data encoding=\"csv\">\n-5,",
       "layer \"layer 0\", cell x 0, y 0: the tile id -5 is negative"},
      {"zlib too long", start, dataElement("zlib", tooLong) + "<!--",
       "layer \"layer 0\": the zlib layer data unpacks to more than the 40000 bytes of 10000 cells"},
      {"gzip too long", start, dataElement("gzip", tooLong) + "<!--", "the gzip layer data unpacks to more than"},
      {"zstd too long", start, dataElement("zstd", tooLong) + "<!--", "the zstd layer data unpacks to more than"},
      {"zlib damaged", start, "<data encoding=\"base64\" compression=\"zlib\">AAAAAAAA</data><!--",
       "layer \"layer 0\": the zlib layer data is damaged"},
  };
  const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
  expectRefusals(*this, before, refusals, [&](const Refusal& r) {
    std::string to = r.to;
    if (to.ends_with("<!--")) {  // the rest of the layer's CSV becomes a comment
      std::string text = readText(tmx);
      // Both places are found before anything changes, and the later one is edited first.
      // Replacing at `at` first would shift the text and make `end` point to the wrong place.
      const size_t at = text.find(r.from), end = text.find("</data>", at);
      text.replace(end, 7, "-->");
      text.replace(at, r.from.size(), to);
      writeText(out.path() / "edited.tmx", text);
      return importMap(out.path() / "edited.tmx");
    }
    // The CSV cases change only the first cells, and the layer's own closing tag still fits.
    return importEdited(r.from, to);
  });

  // A gid is the cell's value plus the tileset's first gid, which is 1. The line break is part of
  // the pattern because the export puts the numbers on a line of their own.
  const std::string first = "\"data\": [\n" + std::to_string(1 + cellValue(0, 0, 0)) + ",";
  // In the malformed case the edited line reads "1,," and the second comma, where a value should
  // be, is column 3. The line number 9 depends on how many lines the export writes before the
  // first cells.
  const std::vector<Refusal> jsonCells = {
      {"negative", first, "\"data\": [\n-1,", "layer \"layer 0\", cell x 0, y 0: the tile id -1 is negative"},
      {"fraction", first, "\"data\": [\n1.5,",
       "layer \"layer 0\", cell x 0, y 0: the tile id 1.5 is not a whole number"},
      {"text", first, "\"data\": [\n\"x\",", "layer \"layer 0\", cell x 0, y 0: the tile id \"x\" is not a number"},
      {"2^32", first, "\"data\": [\n4294967296,", "cell x 0, y 0: the tile id 4294967296 is beyond 32 bits"},
      {"malformed", first, "\"data\": [\n1,,", "not well-formed JSON (parse error at line 9, column 3: syntax error"},
      // A cell printed by recursion in its message would take the stack past its end.
      {"nested", first, "\"data\": [\n" + std::string(1000000, '[') + std::string(1000000, ']') + ",",
       "not JSON of a Tiled file (nested deeper than 512 levels)"},
  };
  expectRefusals(*this, before, jsonCells, [&](const Refusal& r) {
    std::string text = readText(tmj);
    text.replace(text.find(r.from), r.from.size(), r.to);
    writeText(out.path() / "edited.tmj", text);
    return importMap(out.path() / "edited.tmj");
  });
}

// Needs no export, as the file is refused for its size. 16 << 20 is 16777216, and one byte more is
// the smallest size over the limit. resize_file fills the rest with zero bytes, which is no XML
// either, so the message about the size shows that this is checked before parsing.
TEST_F(MapTool, AMapFileBeyondTheLimitIsRefusedUnread) {
  const fs::path huge = out.path() / "huge.tmx";
  writeText(huge, "<map>");
  fs::resize_file(huge, (16u << 20) + 1);
  const ToolRun run = importMap(huge);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot read the file (holds more than the 16777216 bytes"), std::string::npos) << run.err;
}

// Each tile of the sheet at twice its size in a 40 x 45 cell, 18 cells a
// row, its number in the window's panel type below it.
TEST_F(MapTool, TheTileNumbersPictureShowsEveryTileWithItsNumber) {
  const fs::path png = out.path() / "numbers.png";
  const ToolRun run =
      runTool(mapTool(), {"export", "--game-dir", game.dir.path().string(), "--tile-numbers", png.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "wrote " + png.string() + "\n");
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(readRgba(png, width, height, rgba));
  // 18 cells of 40 pixels make 720; 126 tiles in rows of 18 make 7 rows of 45, which is 315.
  ASSERT_EQ(width, 720);
  ASSERT_EQ(height, 315);
  Game& g = game.g();
  // The expected pixels come from the game's own loader and palette, so the sheets have to be
  // loaded and the colour registers set before the loop reads them.
  loadTileSheets(g);
  g.run.platform->setAllColourRegisters(g.basePalette);
  const auto& registers = g.run.platform->colourRegisters();
  const auto white = [&](int x, int y) {
    const uint8_t* p = &rgba[static_cast<size_t>(y * width + x) * 4];
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  };
  for (int slot = 0; slot < 126; ++slot) {
    // Slot 19, for example, is column 1 of row 1, so its cell starts at x 40, y 45.
    const int left = (slot % 18) * 40, top = (slot / 18) * 45;
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // A tile's block has 4 bytes before its pixels, which follow in rows of 16. Halving x and
        // y maps the doubled picture back: the pixels 6 and 7 both come from column 3.
        const uint8_t index = g.mapTiles[static_cast<size_t>(slot) * kTileBlockBytes + 4 + static_cast<size_t>((y / 2) * 16 + x / 2)];
        // The doubled tile is 32 pixels wide in a cell of 40, so it starts 4 from the left, and 2
        // from the top.
        const uint8_t* p = &rgba[static_cast<size_t>((top + 2 + y) * width + left + 4 + x) * 4];
        const Rgb6& c = registers[index];
        const bool drawn = p[0] == expandComponent(c.r) && p[1] == expandComponent(c.g) && p[2] == expandComponent(c.b);
        // Colour index 0 is not drawn in its palette colour but as a checkerboard of two greys.
        // Either grey is accepted at any such pixel; the pattern itself is not checked.
        const bool checker = p[0] == p[1] && p[1] == p[2] && (p[0] == 0x66 || p[0] == 0x99);
        if (index == 0 ? !checker : !drawn) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "tile " << slot;
    // The white pixels below the tile are the number's glyphs and nothing else.
    const std::string number = std::to_string(slot);
    // Centres the number in the cell. A glyph is 5 pixels wide with a gap of 1, so n digits take
    // 6n - 1: "125" is 17 wide and starts at left + 20 - 8 = left + 12.
    const int textLeft = left + 20 - (static_cast<int>(number.size()) * 6 - 1) / 2;
    int mismatches = 0;
    // Takes in the whole strip from the tile's lower edge (2 + 32 = 34) to the end of the cell,
    // not just the glyph rows 36 to 42, so stray white pixels around the number count as well.
    for (int y = top + 34; y < top + 45; ++y)
      for (int x = left; x < left + 40; ++x) {
        const int column = x - textLeft, row = y - top - 36;
        const size_t digit = static_cast<size_t>(column / 6);
        // The test for column >= 0 is needed although `digit` is already computed: integer
        // division rounds towards zero, so column -3 would give digit 0 and pass for a part of the
        // first glyph.
        const bool inGlyph = column >= 0 && column % 6 < 5 && digit < number.size() && row >= 0 && row < 7;
        // In a glyph row, bit 0x10 is the leftmost of the five pixels. `inGlyph` comes first so
        // that a digit or row out of range is not looked up.
        const bool set = inGlyph && (panelGlyph(number[digit])[static_cast<size_t>(row)] & (0x10 >> (column % 6)));
        if (set != white(x, y)) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << "the number under tile " << slot;
  }
}

}  // namespace
}  // namespace qm::test
