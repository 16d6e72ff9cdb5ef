// Names and text from files as every program and tool prints them: no
// control byte reaches the terminal (neither C1 as a lone byte nor as
// UTF-8), and a long name is cut.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Plain letters only, so this name tests the cutting and not the escaping.
const std::string kLong(1000, 'n');

struct Case {
  std::string what;
  fs::path program;
  std::vector<std::string> args;
};

// A TMX file of the demo's map with one more object layer named `name`.
std::string tmxWithLayerNamed(const fs::path& folder, const std::string& name) {
  // A function that returns a value cannot use ASSERT, so a failed export is recorded with EXPECT
  // and the code goes on.
  const ToolRun exported = runTool(fs::path(QM_BINARY_DIR) / "tools/map/quillmarsh-map",
                                   {"export", "--game-dir", std::string(QM_SOURCE_DIR) + "/game",
                                    (folder / "x.tmx").string()});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  std::string tmx = readText(folder / "x.tmx");
  // The last </map> closes the document, so the layer becomes the final child of the map. The name
  // goes in as it is, without XML escaping.
  tmx.insert(tmx.rfind("</map>"), "<objectgroup name=\"" + name + "\"/>");
  return tmx;
}

TEST(PrintedNames, EveryToolEscapesC1ControlsAndCutsLongNames) {
  QM_LINUX_ONLY("file names with control characters, which Windows refuses");
  const fs::path bin = QM_BINARY_DIR;
  // The literals are split because a hex escape takes in as many hex digits as follow, and 31
  // would become part of it. The first name holds 9b as a lone byte, the second the same control
  // character as UTF-8.
  for (const std::string& name : {std::string("a\x9b" "31mb"), std::string("a\xc2\x9b" "31mb"), kLong}) {
    TempGameDir game, elsewhere;
    writeMinimalGame(game, "displayimage " + name + "\r\n");
    const std::string dir = game.path().string();
    const fs::path other = elsewhere.path();
    // Each input puts the name where its reader meets something it does not know, so that the name
    // turns up in a message.
    writeText(other / "x.art", name + " 1 2\n");
    writeText(other / "x.map", "tile " + name + "\n");
    writeText(other / "kinds.map", "kind a " + name + " - - open\nmap\na\n");
    writeText(other / "x.tmx", tmxWithLayerNamed(other, name));
    std::vector<Case> cases = {
        {"game", bin / "quillmarsh", {"--headless", "--frames", "9", "--game-dir", dir}},
        {"check", bin / "tools/check/quillmarsh-check", {"--game-dir", dir}},
        {"art", bin / "tools/art/quillmarsh-art", {(other / "art").string(), (other / "x.art").string()}},
        {"mapgen", bin / "tools/mapgen/quillmarsh-mapgen", {(other / "x.map").string(), (other / "o.dat").string()}},
        {"kinds", bin / "tools/mapgen/quillmarsh-mapgen", {(other / "kinds.map").string(), (other / "o.dat").string()}},
        {"map", bin / "tools/map/quillmarsh-map", {"--game-dir", dir, "import", (other / "x.tmx").string()}}};
    // A file name of 1000 bytes is more than Linux file systems commonly allow, so the page maker
    // gets only the short names.
    if (name.size() < 200) {
      // A file name in the game folder, for the page maker.
      writeText(game.path() / name, "");
      fs::create_directories(other / "engine");
      for (const char* f : {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css", "index.html", "game_package.js",
                            "favicon.png"})
        writeText(other / "engine" / f, "");
      cases.push_back({"web", bin / "tools/web/quillmarsh-web",
                       {dir, (other / "page").string(), "--engine", (other / "engine").string()}});
    }
    for (const Case& c : cases) {
      // The trace gives the length, since the name itself holds the control bytes under test.
      SCOPED_TRACE(c.what + " " + std::to_string(name.size()));
      const ToolRun r = runTool(c.program, c.args, {{"ASAN_OPTIONS", "detect_leaks=0"}});
      const std::string printed = r.out + r.err;
      // Both spellings contain the byte 9b, so one search covers them.
      EXPECT_EQ(printed.find('\x9b'), std::string::npos) << printed;
      EXPECT_EQ(printed.find(kLong), std::string::npos) << printed;
      // A tool that printed nothing would pass the two checks above, so the name also has to
      // appear, either escaped or cut off with three dots.
      EXPECT_TRUE(printed.find("a\\x9b31mb") != std::string::npos ||
                  printed.find("a\\xc2\\x9b31mb") != std::string::npos || printed.find("nnn...") != std::string::npos)
          << printed;
    }
  }
}

}  // namespace
}  // namespace qm::test
