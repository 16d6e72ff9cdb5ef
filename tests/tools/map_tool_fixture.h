#pragma once
// The map tool's tests: a small game whose map mixes tiles, empty cells and
// walls on every layer, a folder for the Tiled files, and Tiled itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {

const std::filesystem::path& mapTool();

std::string base64(const std::vector<uint8_t>& bytes);

// Values of the test map, chosen so that every layer mixes tiles and
// empty cells, and layers 1 and 2 let the layers below show.
uint8_t cellValue(int x, int y, int layer);
// A map file of these values.
std::string mapText(uint8_t (*value)(int, int, int));

class MapTool : public ::testing::Test {
 public:
  void SetUp() override;
  ToolRun exportMap() { return exportTo(tmx); }
  ToolRun exportTo(const std::filesystem::path& file);
  ToolRun importMap(const std::filesystem::path& in);
  // Import of the exported file after one text replacement.
  ToolRun importEdited(const std::string& from, const std::string& to);
  // Tiled's own programs (tiled, tmxrasterizer) without a display.
  ToolRun runTiled(const std::string& program, const std::vector<std::string>& args);

  HeadlessGame game;
  TempGameDir out;
  std::filesystem::path tmx;
};

// Skips the test where Debian's tiled is not installed.
#define QM_NEEDS_TILED() \
  if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiled is not installed"

}  // namespace qm::test
