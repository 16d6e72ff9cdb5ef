// quillmarsh-mapgen SOURCE OUTPUT: builds the map file from a character map.
#include <iostream>
#include <string>

#include "core/printable_text.h"
#include "core/program_version.h"
#include "files/atomic_writer.h"
#include "harness/command_line.h"
#include "map_source.h"
#include "world/tile_map.h"

int main(int argc, char** argv) {
  CLI::App app{"Builds the map file maps\\rpgmap.dat from a readable character map", "quillmarsh-mapgen"};
  app.set_version_flag("--version", "quillmarsh-mapgen " + qm::programVersion());
  std::string source, output;
  app.add_option("SOURCE", source, "the character map to read")->check(qm::pathName())->required();
  app.add_option("OUTPUT", output, "the map file to write")->check(qm::pathName())->required();
  // A value here is the exit code of a run that ends at the command line; without one the run goes
  // on.
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  try {
    // The map is built in full before the writer is called, so a fault in the source ends the run
    // with the output file untouched.
    qm::writeFileAtomically(qm::pathFromUtf8(output), qm::mapFileBytes(qm::mapgen::buildMap(qm::pathFromUtf8(source))),
                            qm::SpecialTargets::WriteInto);
  } catch (const qm::WriteError& e) {
    std::cerr << "quillmarsh-mapgen: " << qm::printableText(output) << ": cannot write the map (" << e.what() << ")\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh-mapgen: " << qm::printableText(e.what()) << "\n";
    return 1;
  }
  return 0;
}
