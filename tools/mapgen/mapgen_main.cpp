// quillmarsh-mapgen SOURCE OUTPUT: builds the map file from a character map.
#include <fstream>
#include <iostream>
#include <string>

#include "map_source.h"
#include "harness/command_line.h"

int main(int argc, char** argv) {
  CLI::App app{"Builds the map file maps\\rpgmap.dat from a readable character map", "quillmarsh-mapgen"};
  app.set_version_flag("--version", "quillmarsh-mapgen " QM_VERSION);
  std::string source, output;
  app.add_option("SOURCE", source, "the character map to read")->required();
  app.add_option("OUTPUT", output, "the map file to write")->required();
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  try {
    const std::string text = qm::mapgen::mapFileText(qm::mapgen::buildMap(source));
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + output);
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh-mapgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
