// quillmarsh-map: the game's map to and from a Tiled map file, and out as
// the map builder's text source or a picture of the numbered tiles.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/printable_text.h"
#include "core/program_version.h"
#include "files/stream_output.h"
#include "files/unicode_paths.h"
#include "harness/command_line.h"
#include "text_export.h"
#include "text_file.h"
#include "tile_numbers.h"
#include "tiled_import.h"
#include "tmx_export.h"
#include "tool_game.h"
#include "world/sheets.h"
#include "world/tile_map.h"

namespace {

constexpr const char* kProgram = "quillmarsh-map";
constexpr const char* kMapName = "maps\\rpgmap.dat";

// Warnings go to stderr, apart from the list of written files, and do not change the exit code.
void printWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) std::cerr << kProgram << ": warning: " << qm::printableText(w) << "\n";
}

enum class ExportKind { Tmx, TilesetOnly, Text, TileNumbers };

qm::tools::ExportResult exportText(const qm::GameState& g, const std::filesystem::path& out) {
  qm::tools::TextExport text = qm::tools::mapSourceText(g.tileMap);
  qm::tools::writeTextFile(out, text.text);
  return {{out}, text.warnings};
}

qm::tools::ExportResult exportTileNumbers(const qm::Game& g, const std::filesystem::path& out) {
  qm::tools::writeTileNumbers(g, out);
  return {{out}, {}};
}

// Loads only what the chosen kind needs, runs the export, then reports. The exit code is 1 if the
// export throws and 0 otherwise.
int exportMap(const std::filesystem::path& gameDir, const std::filesystem::path& out, ExportKind kind) {
  qm::tools::ToolGame game(gameDir);
  qm::Game& g = game.g();
  // The tileset pictures and the numbered tiles do not depend on the map, so those kinds work
  // without reading it.
  if (kind == ExportKind::Tmx || kind == ExportKind::Text) qm::loadMap(g);
  if (kind != ExportKind::Text) {
    qm::loadTileSheets(g);
    // The numbered picture takes its colours from the platform's registers, not from basePalette,
    // so the palette must be set before the drawing starts.
    g.run.platform->setAllColourRegisters(g.basePalette);
  }
  qm::tools::ExportResult result;
  try {
    result = kind == ExportKind::Text          ? exportText(g, out)
             : kind == ExportKind::TilesetOnly ? qm::tools::exportTilesets(g, out)
             : kind == ExportKind::TileNumbers ? exportTileNumbers(g, out)
                                               : qm::tools::exportTmx(g, out);
  } catch (const std::runtime_error& e) {
    std::cerr << kProgram << ": " << qm::printableText(e.what()) << "\n";
    return 1;
  }
  printWarnings(result.warnings);
  // reportStream gets the path along with both streams and returns the one this line is written
  // to.
  for (const auto& path : result.written)
    qm::reportStream(path, std::cout, std::cerr) << "wrote " << qm::printableName(qm::utf8Name(path)) << "\n";
  return 0;
}

// Reads and checks the whole Tiled file before the game is opened, so a refused file ends here
// with nothing saved.
int importMap(const std::filesystem::path& gameDir, const std::filesystem::path& in) {
  qm::tools::ImportResult result;
  try {
    result = qm::tools::importTiledMap(in);
  } catch (const std::runtime_error& e) {
    std::cerr << kProgram << ": " << qm::printableName(qm::utf8Name(in)) << ": " << qm::printableText(e.what()) << "; "
              << kMapName << " is left unchanged\n";
    return 1;
  }
  printWarnings(result.warnings);
  qm::tools::ToolGame game(gameDir);
  // Replaces the whole map in memory, all four layers, before saveMap stores it.
  game.g().tileMap = *result.map;
  qm::saveMap(game.g());
  std::cout << "wrote " << kMapName << "\n";
  return 0;
}

// The first word that is no option must name a subcommand; the library
// would only say that one is required.
std::optional<std::string> unknownSubcommand(const std::vector<std::string>& args) {
  // Starts at 1 to pass over the program's name. For "--game-dir d exprot" it skips two words and
  // returns "exprot"; with no such word it returns nothing, and the parser reports the missing
  // subcommand.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // This option's value is a word of its own and would otherwise be taken for the subcommand.
    // Written as --game-dir=d it is one word and falls under the dash test below.
    if (arg == "--game-dir") {
      ++i;
      continue;
    }
    if (arg.starts_with("-")) continue;
    if (arg == "export" || arg == "import") return std::nullopt;
    return arg;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The game's map (maps\\rpgmap.dat) to and from a Tiled map file (TMX or JSON)", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + qm::programVersion());
  app.require_subcommand(1);
  // One variable serves the option on the program and on both subcommands, so --game-dir may stand
  // before or after the subcommand's name.
  std::string gameDir = ".";
  // Holds OUT for export and IN for import; exactly one subcommand is accepted, so the two never
  // compete.
  std::string file;
  app.add_option("--game-dir", gameDir, "the game folder")->check(qm::pathName())->type_name("DIR");

  CLI::App* exporter = app.add_subcommand(
      "export", "write the map as a Tiled map (OUT.tmx; JSON for OUT.tmj, OUT.json) and its two tileset pictures");
  exporter->add_option("--game-dir", gameDir, "the game folder")->check(qm::pathName())->type_name("DIR");
  bool tilesetOnly = false, asText = false, tileNumbers = false;
  exporter
      ->add_option("OUT", file, "the map file to write (with --text: the map source; with --tile-numbers: the picture)")
      ->check(qm::pathName())
      ->required();
  CLI::Option* tilesetFlag = exporter->add_flag(
      "--tileset-only", tilesetOnly, "write only the two tileset pictures OUT names; leave OUT itself alone");
  // The three flags exclude one another in pairs, so at most one of them is set when the kind is
  // chosen.
  CLI::Option* textFlag =
      exporter->add_flag("--text", asText, "write the map as a map source for quillmarsh-mapgen instead")
          ->excludes(tilesetFlag);
  exporter
      ->add_flag("--tile-numbers", tileNumbers,
                 "write OUT as a PNG picture of the map tiles, each with its number, instead")
      ->excludes(tilesetFlag)
      ->excludes(textFlag);

  CLI::App* importer = app.add_subcommand("import", "write maps\\rpgmap.dat from a Tiled map file (TMX or JSON)");
  importer->add_option("--game-dir", gameDir, "the game folder")->check(qm::pathName())->type_name("DIR");
  importer->add_option("IN", file, "the Tiled map to read (.tmx, .tmj, .json)")->check(qm::pathName())->required();

  // Must run before the parser, which would end with its own, less helpful message.
  if (const std::optional<std::string> word = unknownSubcommand(qm::utf8ArgumentTexts(argc, argv))) {
    std::cerr << kProgram << ": unknown subcommand \"" << qm::printableName(*word) << "\" (export or import)\n";
    return 2;
  }
  // A code comes back when the run is to end here; otherwise the options are filled in and work
  // goes on.
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  // With an error code is_directory does not throw, and a folder that cannot be examined counts as
  // not found.
  std::error_code ec;
  if (!std::filesystem::is_directory(qm::pathFromUtf8(gameDir), ec)) {
    std::cerr << kProgram << ": game folder not found: " << gameDir << "\n";
    return 2;
  }
  try {
    // One subcommand is required, so if it was not export it was import.
    if (!exporter->parsed()) return importMap(qm::pathFromUtf8(gameDir), qm::pathFromUtf8(file));
    const ExportKind kind = asText        ? ExportKind::Text
                            : tilesetOnly ? ExportKind::TilesetOnly
                            : tileNumbers ? ExportKind::TileNumbers
                                          : ExportKind::Tmx;
    return exportMap(qm::pathFromUtf8(gameDir), qm::pathFromUtf8(file), kind);
  } catch (const qm::FatalError& e) {
    // Game failures arrive here from either direction and end with 1; the code 2 above is for a
    // wrong command line.
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 1;
  }
}
