// quillmarsh-mapgen SOURCE OUTPUT: builds the map file from a character map.
#include <fstream>
#include <iostream>

#include "map_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quillmarsh-mapgen SOURCE OUTPUT\n";
    return 2;
  }
  try {
    const std::string text = qm::mapgen::mapFileText(qm::mapgen::buildMap(argv[1]));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh-mapgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
