// quillmarsh-web GAME_DIR OUT_DIR: a folder of static files that plays the
// game in a browser, from the browser build of the engine.
#include <iostream>

#include "core/printable_text.h"
#include "harness/command_line.h"
#include "published_page.h"

int main(int argc, char** argv) {
  qm::PublishRequest request;
  std::string engine = QM_WEB_ENGINE_DIR;
  CLI::App app{"Writes a folder that plays the game in GAME_DIR in a browser: index.html, the engine and "
               "game.pack. Serve it with any web server."};
  app.add_option("GAME_DIR", request.gameDir, "the game folder")->check(qm::pathName())->required();
  app.add_option("OUT_DIR", request.outDir, "where to write the page (made if missing)")
      ->check(qm::pathName())->required();
  app.add_option("--title", request.title, "the page's title (default: the game folder's name)");
  app.add_option("--engine", engine, "the browser build's engine folder")->check(qm::pathName())->capture_default_str();
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  request.engineDir = engine;
  try {
    const qm::PublishResult result = qm::publishGame(request);
    for (const std::string& s : result.skipped)
      std::cerr << "quillmarsh-web: not packed: " << qm::printableText(s) << "\n";
    for (const qm::WrittenFile& f : result.written)
      std::cout << qm::printableName((request.outDir / f.name).string()) << " " << f.bytes << " bytes\n";
  } catch (const std::exception& e) {
    std::cerr << "quillmarsh-web: " << qm::printableText(e.what()) << "\n";
    return 1;
  }
  return 0;
}
