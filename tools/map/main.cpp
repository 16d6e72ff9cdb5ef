// quillmarsh-map: the game's map to and from a Tiled TMX file.
#include <CLI/CLI.hpp>

#include <iostream>

#include "core/fatal_error.h"
#include "harness/command_line.h"
#include "tmx_export.h"
#include "tmx_import.h"
#include "tool_game.h"
#include "world/sheets.h"
#include "world/tile_map.h"

namespace {

constexpr const char* kProgram = "quillmarsh-map";
constexpr const char* kMapName = "maps\\rpgmap.dat";

void printWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) std::cerr << kProgram << ": warning: " << w << "\n";
}

int exportMap(const std::string& gameDir, const std::string& out) {
  qm::tools::ToolGame game(gameDir);
  qm::GameState& g = game.g();
  qm::loadMap(g);
  qm::loadTileSheets(g);
  g.platform->setAllColourRegisters(g.basePalette);
  qm::tools::ExportResult result;
  try {
    result = qm::tools::exportTmx(g, out);
  } catch (const std::runtime_error& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 1;
  }
  printWarnings(result.warnings);
  for (const auto& path : result.written) std::cout << "wrote " << path.string() << "\n";
  return 0;
}

int importMap(const std::string& gameDir, const std::string& in) {
  qm::tools::ImportResult result;
  try {
    result = qm::tools::importTmx(in);
  } catch (const std::runtime_error& e) {
    std::cerr << kProgram << ": " << in << ": " << e.what() << "; " << kMapName << " is left unchanged\n";
    return 1;
  }
  printWarnings(result.warnings);
  qm::tools::ToolGame game(gameDir);
  game.g().tileMap = *result.map;
  qm::saveMap(game.g());
  std::cout << "wrote " << kMapName << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The game's map (maps\\rpgmap.dat) to and from a Tiled TMX file", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " QM_VERSION);
  app.require_subcommand(1);
  std::string gameDir = ".";
  std::string file;
  app.add_option("--game-dir", gameDir, "the game folder")->type_name("DIR");

  CLI::App* exporter = app.add_subcommand("export", "write the map as a TMX file with its two tileset pictures");
  exporter->add_option("--game-dir", gameDir, "the game folder")->type_name("DIR");
  exporter->add_option("OUT.tmx", file, "the TMX file to write")->required();

  CLI::App* importer = app.add_subcommand("import", "write maps\\rpgmap.dat from a TMX file");
  importer->add_option("--game-dir", gameDir, "the game folder")->type_name("DIR");
  importer->add_option("IN.tmx", file, "the TMX file to read")->required();

  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  std::error_code ec;
  if (!std::filesystem::is_directory(gameDir, ec)) {
    std::cerr << kProgram << ": game folder not found: " << gameDir << "\n";
    return 2;
  }
  try {
    return exporter->parsed() ? exportMap(gameDir, file) : importMap(gameDir, file);
  } catch (const qm::FatalError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 1;
  }
}
