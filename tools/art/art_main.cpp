// quillmarsh-art OUTPUT_DIR SOURCE...: draws the pictures the sources
// describe into OUTPUT_DIR (the game folder or a copy of it).
#include <iostream>

#include "art_script.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: quillmarsh-art OUTPUT_DIR SOURCE...\n";
    return 2;
  }
  try {
    qm::art::ArtScript script(argv[1]);
    for (int i = 2; i < argc; ++i) script.run(argv[i]);
    script.finish();
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
