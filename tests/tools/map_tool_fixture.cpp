/*
 * Sets up a game with a known map and tile sheet and runs the map tool on it. cellValue() is the
 * one source of the map's contents: SetUp() writes them through mapText(), and tests can compute
 * the same values for comparison. importEdited() works on the file at `tmx`, so an export must
 * come first.
 */
#include "tools/map_tool_fixture.h"

#include "support/minimal_game.h"

namespace qm::test {

namespace fs = std::filesystem;

const fs::path& mapTool() {
  static const fs::path path = fs::path(QM_BINARY_DIR) / "tools/map/quillmarsh-map";
  return path;
}

// Layer 0 is never empty, as its values stay within 0 to 125; layers 1 and 2 use 255 for an empty
// cell, and layer 3 holds just 0 or 1. At x 3, y 0, layer 1 has tile 0, since 3 divides 3 and the
// product is 0.
uint8_t cellValue(int x, int y, int layer) {
  switch (layer) {
    case 0:
      return static_cast<uint8_t>((x * 7 + y * 3) % 126);
    case 1:
      return (x + y) % 3 == 0 ? static_cast<uint8_t>((x * y) % 126) : uint8_t{255};
    case 2:
      return (x * 5 + y) % 11 == 0 ? static_cast<uint8_t>(125 - (x + y) % 126) : uint8_t{255};
    default:
      return (x % 9 == 0 || y % 13 == 0) ? 1 : 0;
  }
}

// The map file runs layer by layer and, within a layer, down each column before the next x: 40000
// values, one to a line.
std::string mapText(uint8_t (*value)(int, int, int)) {
  std::string text;
  for (int layer = 0; layer < 4; ++layer)
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y) text += " " + std::to_string(value(x, y, layer)) + " \r\n";
  return text;
}

namespace {

// Sheet tiles with holes of colour 0 in every other tile, so that the
// transparency of colour 0 is put to the test.
std::vector<uint8_t> holedSheet() {
  std::vector<uint8_t> sheet(64000, 0);
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 18; ++c)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // Slots lie 17 pixels apart, leaving a gap of one pixel between tiles of 16.
          const int slot = r * 18 + c;
          const bool hole = slot % 2 == 1 && (x + 2 * y) % 5 < 2;
          // Solid pixels get 1 to 250, never 0, so a 0 inside a tile is always a hole.
          sheet[static_cast<size_t>((17 * r + y) * 320 + 17 * c + x)] =
              hole ? uint8_t{0} : static_cast<uint8_t>(1 + (slot * 37 + x * 3 + y) % 250);
        }
  sheet[169 * 320 + 288] = 250;
  return sheet;
}

}  // namespace

std::string base64(const std::vector<uint8_t>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Absent bytes count as 0 here and become "=" below: the single byte 77 gives "TQ==".
    const auto n = static_cast<uint32_t>(
        (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) | (i + 2 < bytes.size() ? bytes[i + 2] : 0));
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

void MapTool::SetUp() {
  writeMinimalGame(game.dir);
  // Written after the minimal game, so that these two files are the ones that stay.
  game.dir.write("tiles\\tiles2.bsp", makeScreenSave(holedSheet()));
  game.dir.write("maps\\rpgmap.dat", mapText(cellValue));
  tmx = out.path() / "world.tmx";
}

ToolRun MapTool::exportTo(const fs::path& file) {
  return runTool(mapTool(), {"export", "--game-dir", game.dir.path().string(), file.string()});
}

ToolRun MapTool::importMap(const fs::path& in) {
  return runTool(mapTool(), {"import", "--game-dir", game.dir.path().string(), in.string()});
}

ToolRun MapTool::importEdited(const std::string& from, const std::string& to) {
  std::string text = readText(tmx);
  // Finds the first occurrence only, so a pattern common to all layers changes layer 0.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  const fs::path edited = out.path() / "edited.tmx";
  writeText(edited, text);
  return importMap(edited);
}

ToolRun MapTool::runTiled(const std::string& program, const std::vector<std::string>& args) {
  const fs::path runtime = out.path() / "runtime";
  fs::create_directories(runtime);
  // Qt expects a runtime folder that its owner alone can enter.
  fs::permissions(runtime, fs::perms::owner_all);
  return runTool(program, args, {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", runtime.string()}});
}

}  // namespace qm::test
