// quillmarsh-bmp IN OUT.bmp [--palette FILE]: a picture made by another
// program as the engine's 8-bit BMP.
#include <iostream>

#include "bmp_tool.h"
#include "core/program_version.h"
#include "harness/command_line.h"

// The command line fills `run`, and runBmpTool does the whole job; its 0 or 1 becomes the exit
// code.
int main(int argc, char** argv) {
  CLI::App app{"Makes the 8-bit BMP every program of the engine reads (256 colours, bottom-up, 40-byte header) "
               "from an indexed PNG, keeping its palette in order; RGB and RGBA PNGs and BMPs with --palette",
               "quillmarsh-bmp"};
  app.set_version_flag("--version", "quillmarsh-bmp " + qm::programVersion());
  qm::bmp::BmpToolRun run;
  std::string palette;
  qm::addPathOption(app, "IN", run.in, "the picture: an indexed PNG, or with --palette any PNG or BMP")->required();
  qm::addPathOption(app, "OUT", run.out, "the BMP file to write")->required();
  app.add_option("--palette", palette,
                 "map the colours to this palette (a .pal file, a BMP or an indexed PNG; entry 0 is the key colour)")
      ->type_name("FILE")
      ->check(qm::pathName());
  // A value here means the program ends at the command line with that code, before `run` is used.
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  // The option is taken as text and turned into a path only here, so run.palette stays empty
  // without --palette and the tool can tell the two cases apart.
  if (!palette.empty()) run.palette = qm::pathFromUtf8(palette);
  return qm::bmp::runBmpTool(run, std::cout, std::cerr);
}
