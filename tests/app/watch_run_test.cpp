// The real program under --watch while the map is imported from Tiled in
// the middle of its run: the running game shows the new map with the
// player where the keys took them; without --watch it keeps the old one.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/stop_signal.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::readText;

// The other characters stand still far away; the clock keeps one night.
constexpr const char* kScript =
    "ifgamestarts\r\n"
    "setcharacter 2\r\nsetnpc wait\r\nsetxpos 90\r\n"
    "setcharacter 3\r\nsetnpc wait\r\nsetxpos 90\r\n"
    "setcharacter 4\r\nsetnpc wait\r\nsetxpos 90\r\n"
    "setcharacter 5\r\nsetnpc wait\r\nsetxpos 90\r\n"
    "setcharacter 1\r\n"
    "end\r\n";

struct WatchRun : ::testing::Test {
  void SetUp() override {
    test::writeMinimalGame(game, kScript);
    game.write("data\\date\\date.txt", " 1 \r\n 1 \r\n-1 \r\n");
    test::writeText(out("walk.keys"), "500 down right\n1500 up right\n2000 down down\n2400 up down\n");
    tool({"--game-dir", game.path().string(), "export", out("map.tmx")});
    // Layer 0 of the minimal map is tile 1 everywhere (Tiled number 2): make it tile 2.
    std::string tmx = readText(out("map.tmx"));
    const size_t from = tmx.find("<data encoding=\"csv\">"), to = tmx.find("</data>", from);
    ASSERT_NE(to, std::string::npos);
    for (size_t i = from + 21; i < to; ++i)
      if (tmx[i] == '2') tmx[i] = '3';
    test::writeText(out("edited.tmx"), tmx);
  }
  std::string out(const std::string& name) const { return work.real(name).string(); }
  static void tool(const std::vector<std::string>& args) {
    const test::ProgramResult r = test::runProgramToEnd(args, "tools/map/quillmarsh-map");
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  // A copy of the game to play, with the edited map imported or not.
  std::string copyOfGame(const std::string& name, bool imported) const {
    fs::copy(game.path(), out(name), fs::copy_options::recursive);
    if (imported) tool({"--game-dir", out(name), "import", out("edited.tmx")});
    return out(name);
  }
  std::vector<std::string> runArgs(const std::string& dir, const std::string& name, const std::string& untilMs) const {
    return {"--headless", "--game-dir", dir,  "--seed", "1", "--keys", out("walk.keys"), "--until-ms", untilMs,
            "--record", out(name + ".keys"), "--screenshot", out(name + ".png"), "--dump-state", out(name + ".json")};
  }
  // A long headless run, returned once its recording shows the first key:
  // then the game is past its start-up.
  std::unique_ptr<test::ChildProcess> startRun(const std::string& dir, const std::string& name, bool watch) const {
    std::vector<std::string> args = runArgs(dir, name, "1000000000");
    args.insert(args.begin(), test::builtProgram());
    if (watch) args.push_back("--watch");
    auto child = std::make_unique<test::ChildProcess>(args);
    for (int i = 0; i < 500 && readText(out(name + ".keys")).find("down right") == std::string::npos; ++i)
      std::this_thread::sleep_for(20ms);
    EXPECT_NE(readText(out(name + ".keys")).find("down right"), std::string::npos) << child->output();
    return child;
  }
  static void waitForOutput(test::ChildProcess& child, const std::string& text) {
    for (int i = 0; i < 500 && child.output().find(text) == std::string::npos; ++i) std::this_thread::sleep_for(20ms);
  }
  static void stop(test::ChildProcess& child) {
    ASSERT_TRUE(test::sendStopSignal(child.pid(), SIGTERM));
    ASSERT_EQ(child.wait(30s), 128 + SIGTERM) << child.output();
  }
  nlohmann::json dump(const std::string& name) const { return nlohmann::json::parse(readText(out(name + ".json"))); }
  test::TempGameDir game, work;
};

TEST_F(WatchRun, AMapImportedMidRunShowsUnderWatchAndOnlyThere) {
  for (const bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "--watch" : "without --watch");
    const std::string expected = watch ? "new" : "old";
    ASSERT_EQ(test::runProgramToEnd(runArgs(copyOfGame("ref-" + expected, watch), "ref-" + expected, "20000")).exitCode, 0);

    const std::string run = watch ? "watched" : "unwatched";
    const std::string dir = copyOfGame(run, false);
    const std::unique_ptr<test::ChildProcess> child = startRun(dir, run, watch);
    tool({"--game-dir", dir, "import", out("edited.tmx")});
    if (watch) {
      waitForOutput(*child, "reloaded maps\\rpgmap.dat");
      EXPECT_EQ(child->output(), "quillmarsh: reloaded maps\\rpgmap.dat\n");
    } else {
      std::this_thread::sleep_for(300ms);  // some hundred seconds of game time
    }
    stop(*child);

    const nlohmann::json ended = dump(run), reference = dump("ref-" + expected);
    EXPECT_TRUE(ended["tileMap"] == reference["tileMap"]);
    EXPECT_EQ(ended["tileMap"][0][10][10], watch ? 2 : 1);
    for (const char* field : {"tileX", "tileY", "pixelX", "pixelY", "direction"})
      EXPECT_EQ(ended["state"]["actors"][0][field], reference["state"]["actors"][0][field]) << field;
    EXPECT_EQ(ended["state"]["actors"][0]["tileX"], 2 + 4);  // the keys walked the player
    EXPECT_EQ(readText(out(run + ".png")), readText(out("ref-" + expected + ".png")));
  }
}

// build.sh on a new game remakes every game file; only the map's bytes
// differ after a change to its source, and only the map loads again.
TEST_F(WatchRun, BuildShAfterAMapEditShowsTheNewMap) {
  QM_LINUX_ONLY("the game's build.sh runs through sh");
  const std::string dir = out("new game");
  const test::ProgramResult made = test::runProgramToEnd({dir}, "tools/new/quillmarsh-new");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const std::unique_ptr<test::ChildProcess> child = startRun(dir, "built", true);

  const fs::path source = fs::path(dir) / "maps-src" / "world.map";
  std::string map = readText(source);
  const std::string water = "kind ~ water|water|water_glint|lily - - wall";
  ASSERT_NE(map.find(water), std::string::npos);
  map.replace(map.find(water), water.size(), "kind ~ flowers - - wall");
  test::writeText(source, map);
  const test::ToolRun built = test::runTool("sh", {dir + "/build.sh"}, test::buildToolsOnPath());
  ASSERT_EQ(built.exitCode, 0) << built.err;
  waitForOutput(*child, "reloaded maps\\rpgmap.dat");
  std::this_thread::sleep_for(100ms);  // time for other reloads, were there any
  stop(*child);
  EXPECT_EQ(child->output(), "quillmarsh: reloaded maps\\rpgmap.dat\n");

  ASSERT_EQ(test::runProgramToEnd(runArgs(dir, "rebuilt", "20000")).exitCode, 0);
  EXPECT_TRUE(dump("built")["tileMap"] == dump("rebuilt")["tileMap"]);
}

}  // namespace
}  // namespace qm
