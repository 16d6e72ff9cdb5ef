// quillmarsh-mapgen SOURCE OUTPUT: builds the map file from a character map.
#include <iostream>

#include "map_source.h"
#include "platform/atomic_writer.h"
#include "world/tile_map.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quillmarsh-mapgen SOURCE OUTPUT\n";
    return 2;
  }
  try {
    qm::writeFileAtomically(argv[2], qm::mapFileBytes(qm::mapgen::buildMap(argv[1])), qm::SpecialTargets::WriteInto);
  } catch (const qm::WriteError& e) {
    std::cerr << "quillmarsh-mapgen: " << argv[2] << ": cannot write the map (" << e.what() << ")\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh-mapgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
