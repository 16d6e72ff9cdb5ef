// quillmarsh-map export --text and --tileset-only: the map source and the
// TMX file convert into each other without losing a cell.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Runs the map converter and the map builder as child programs on a minimal game folder, then
// compares the files they leave behind. One helper builds the game's map file from a source, and
// another turns that map file back into text, so a test can chain them in a loop and compare the
// stages. The map file in the game folder is the state these steps share: a build, an import or a
// direct write replaces what the next export reads. Exported files go to a second temporary
// folder, apart from the game.
const fs::path kMapTool = fs::path(QM_BINARY_DIR) / "tools/map/quillmarsh-map";
const fs::path kMapBuilder = fs::path(QM_BINARY_DIR) / "tools/mapgen/quillmarsh-mapgen";

class MapText : public ::testing::Test {
 protected:
  void SetUp() override { writeMinimalGame(game); }
  fs::path mapFile() const { return game.real("maps\\rpgmap.dat"); }
  // The subcommand has to come first, because --game-dir is inserted right behind it: {"export",
  // "--text", p} runs as export --game-dir <game> --text p. An empty list is not allowed, since
  // args[0] is read unchecked.
  ToolRun map(const std::vector<std::string>& args) {
    std::vector<std::string> all = {args[0], "--game-dir", game.path().string()};
    all.insert(all.end(), args.begin() + 1, args.end());
    return runTool(kMapTool, all);
  }
  // Builds the game's map file from a source, then writes it out as text.
  std::string build(const fs::path& source) {
    const ToolRun built = runTool(kMapBuilder, {source.string(), mapFile().string()});
    // EXPECT is used because gtest's fatal ASSERT macros only work in functions returning void.
    // After a failed build the text returned is whatever the map file then holds.
    EXPECT_EQ(built.exitCode, 0) << built.err;
    return readText(mapFile());
  }
  std::string exportText(const std::string& name) {
    const ToolRun run = map({"export", "--text", (out.path() / name).string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A warning on stderr fails the test too, so a test that expects warnings calls map directly.
    EXPECT_EQ(run.err, "");
    return readText(out.path() / name);
  }
  TempGameDir game, out;
};

// text -> map -> TMX -> map -> text -> map: every map file the same, and
// the second text the same as the first export.
TEST_F(MapText, SourceMapAndTmxConvertWithoutLoss) {
  for (const fs::path& source : {fs::path(QM_SOURCE_DIR) / "maps-src/village.map",
                                fs::path(QM_SOURCE_DIR) / "tools/new/template/maps-src/world.map"}) {
    const std::string built = build(source);
    const fs::path tmx = out.path() / "world.tmx";
    ASSERT_EQ(map({"export", tmx.string()}).exitCode, 0);
    // Spoils the map file so that the comparison below can only succeed if import really wrote it.
    writeText(mapFile(), "-999\r\n");
    ASSERT_EQ(map({"import", tmx.string()}).exitCode, 0);
    EXPECT_EQ(readText(mapFile()), built) << source << ": through TMX";

    const std::string text = exportText("first.map");
    // This build replaces the map file, so second.map below is exported from a map made out of
    // first.map.
    EXPECT_EQ(build(out.path() / "first.map"), built) << source << ": through the exported text";
    EXPECT_EQ(exportText("second.map"), text) << source;
  }
}

TEST_F(MapText, TheTextNamesEachDifferentCellOnce) {
  // Two characters are drawn in the first row only; the fill character has to supply the rest of
  // the 100 x 100 cells.
  writeText(out.path() / "small.map",
            "tile a 3\ntile b 126\ntile c 7\nkind . a - - open\nkind # a b c wall\nfill .\nmap\n.#\n");
  build(out.path() / "small.map");
  const std::string text = exportText("back.map");
  // Names come from the tile numbers and the order is ascending: the source lists 3, 126, 7 and
  // the export 3, 7, 126.
  EXPECT_NE(text.find("tile t3 3\ntile t7 7\ntile t126 126\n"), std::string::npos) << text;
  EXPECT_NE(text.find("kind . t3 - - open\nkind # t3 t126 t7 wall\n"), std::string::npos) << text;
  // The first row is the two drawn characters plus 98 fills, and the second is 100 fills.
  EXPECT_NE(text.find("\nmap\n.#" + std::string(98, '.') + "\n" + std::string(100, '.') + "\n"), std::string::npos);
}

TEST_F(MapText, WallValuesOtherThanOneAreNamedAndTooManyCellsRefused) {
  std::string walls, many;
  for (int layer = 0; layer < 4; ++layer)
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) {
        // Layers 0 to 2 hold 5 everywhere. Layer 3 is 0 except for a 7 at x 3, y 4, the single
        // value that is neither 0 nor 1.
        walls += " " + std::to_string(layer < 3 ? 5 : (x == 3 && y == 4) ? 7 : 0) + " \r\n";
        // x + y runs from 0 to 198, so layer 0 takes all 120 values from 0 to 119. The other
        // layers are constant, which makes 120 different cells.
        many += " " + std::to_string(layer == 0 ? (x + y) % 120 : layer == 3 ? 0 : 255) + " \r\n";
      }
  writeText(mapFile(), walls);
  ToolRun run = map({"export", "--text", (out.path() / "w.map").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("1 cell(s) of layer 3 (first: x 3, y 4 holds 7) will read back as 0"), std::string::npos)
      << run.err;
  writeText(mapFile(), many);
  run = map({"export", "--text", (out.path() / "m.map").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("different cells"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out.path() / "m.map"));
}

// The TMX file being edited stays as it is; the two pictures it names come
// back as a full export writes them.
TEST_F(MapText, TilesetOnlyRewritesThePicturesAndLeavesTheTmxAlone) {
  const fs::path tmx = out.path() / "world.tmx";
  ASSERT_EQ(map({"export", tmx.string()}).exitCode, 0);
  const std::string tiles = readText(out.path() / "world.tiles.png");
  const std::string walls = readText(out.path() / "world.walls.png");
  // Replaces the TMX with text that is no TMX, so that any rewrite by the tool shows in the
  // comparison.
  writeText(tmx, "being edited");
  fs::remove(out.path() / "world.tiles.png");
  fs::remove(out.path() / "world.walls.png");
  const ToolRun run = map({"export", "--tileset-only", tmx.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readText(tmx), "being edited");
  EXPECT_EQ(readText(out.path() / "world.tiles.png"), tiles);
  EXPECT_EQ(readText(out.path() / "world.walls.png"), walls);
  // The two export options exclude each other, and that counts as a usage error: 2, not 1.
  EXPECT_EQ(map({"export", "--tileset-only", "--text", tmx.string()}).exitCode, 2);
}

}  // namespace
}  // namespace qm::test
