// quillmarsh-web GAME_DIR OUT_DIR: a folder of static files (or one zip)
// that plays the game in a browser, from the browser build of the engine.
#include <iostream>

#include "core/printable_text.h"
#include "core/program_version.h"
#include "files/stream_output.h"
#include "harness/command_line.h"
#include "published_page.h"

// Turns the command line into one PublishRequest, hands it to publishGame and reports the outcome.
// Most options write straight into the request; the engine folder goes through a string and is
// converted after parsing. An early end of the parsing gives its own exit code, a missing
// destination gives 2 and an exception from publishing gives 1. Files left out are named on
// standard error and still end in 0.
int main(int argc, char** argv) {
  qm::PublishRequest request;
  std::string engine = qm::installedEngineDir().string();
  CLI::App app{"Writes a page that plays the game in GAME_DIR in a browser: index.html, the engine, its icon "
               "and game.pack, into OUT_DIR or as one zip. Serve the folder with any web server, or hand the "
               "zip to a game-hosting site. The game's sources (art/, maps-src/, build.sh, README.txt, "
               "pictures/*.png), tests and dot files stay out."};
  app.set_version_flag("--version", std::string("quillmarsh-web ") + qm::programVersion());
  qm::addPathOption(app, "GAME_DIR", request.gameDir, "the game folder")->required();
  qm::addPathOption(app, "OUT_DIR", request.outDir, "where to write the page (made if missing; it must be "
                                                    "empty or hold an earlier page)");
  qm::addPathOption(app, "--zip", request.zipFile, "also or instead, the page as one zip with index.html at "
                                                   "its top")
      ->type_name("FILE");
  app.add_option("--title", request.title, "the page's title (default: the game folder's name)");
  app.add_option("--description", request.description, "the page's description for search engines and links");
  // The option fills a vector, which would otherwise take several values in a row; with extra
  // arguments off, --exclude '*.psd' game out takes one pattern and leaves game and out to be
  // GAME_DIR and OUT_DIR.
  app.add_option("--exclude", request.rules.exclude, "leave out files or folders matching PATTERN (a shell "
                                                     "pattern on the path or the name; repeatable)")
      ->type_name("PATTERN")->allow_extra_args(false);
  app.add_flag("--force", request.force, "write into an OUT_DIR that holds other files (files of the page's "
                                         "names are replaced)");
  app.add_option("--engine", engine, "the browser build's engine folder (default: the installed one beside the "
                                     "program)")
      ->check(qm::pathName())->type_name("DIR");
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  // Neither destination is marked required for the parser, since either one is enough, so the case
  // of having none is caught here.
  if (request.outDir.empty() && request.zipFile.empty()) {
    std::cerr << "quillmarsh-web: OUT_DIR or --zip FILE is required\nRun with --help for more information.\n";
    return 2;
  }
  request.engineDir = qm::pathFromUtf8(engine);
  try {
    const qm::PublishResult result = qm::publishGame(request);
    // These texts come printable from the packer, unlike the exception's text below.
    for (const std::string& s : result.skipped) std::cerr << "quillmarsh-web: not packed: " << s << "\n";
    for (const qm::WrittenFile& f : result.written)
      qm::reportStream(f.name, std::cout, std::cerr) << qm::printableName(f.name) << " " << f.bytes << " bytes\n";
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh-web: " << qm::printableText(e.what()) << "\n";
    return 1;
  }
  return 0;
}
