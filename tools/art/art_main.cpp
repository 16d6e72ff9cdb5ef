// quillmarsh-art OUTPUT_DIR SOURCE...: draws the pictures the sources
// describe into OUTPUT_DIR (the game folder or a copy of it).
#include <iostream>
#include <string>
#include <vector>

#include "art_script.h"
#include "core/program_version.h"
#include "core/printable_text.h"
#include "harness/command_line.h"

int main(int argc, char** argv) {
  CLI::App app{"Draws the pictures that text pixel-art sources describe", "quillmarsh-art"};
  app.set_version_flag("--version", "quillmarsh-art " + qm::programVersion());
  std::string outputDir;
  std::vector<std::string> sources;
  app.add_option("OUTPUT_DIR", outputDir, "the folder the pictures are written below")
      ->check(qm::pathName())->required();
  app.add_option("SOURCE", sources, "art sources, run in order")->check(qm::pathName())->required();
  // A value here means the run ends now with that exit code; no value means carry on.
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  try {
    // One script object runs the sources in order, so colours, keys, images and glyphs from one
    // can be used by the next.
    qm::art::ArtScript script(qm::pathFromUtf8(outputDir));
    for (const std::string& source : sources) script.run(qm::pathFromUtf8(source));
    // Writes the picture still open after the last source, which would otherwise be lost.
    script.finish();
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh-art: " << qm::printableText(e.what()) << "\n";
    return 1;
  }
  return 0;
}
