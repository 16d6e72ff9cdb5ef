// The recorded walkthrough plays the whole demo story headless through the
// real program and leaves the story's end state. It doubles as a
// regression test of the engine on real content: a change of timing,
// movement, talking or scripts shows here first. Re-record it with
// tools/walkthrough/make_walkthrough.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

TEST(DemoWalkthrough, PlaysTheStoryToItsEnd) {
  TempGameDir game;
  fs::copy(fs::path(QM_SOURCE_DIR) / "game", game.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  TempGameDir work;
  const std::string dumpFile = work.real("end.json").string();
  const std::string keys = (fs::path(QM_SOURCE_DIR) / "tests" / "demo" / "walkthrough.keys").string();

  const ProgramResult r = runProgramToEnd({"--headless", "--game-dir", game.path().string(), "--keys", keys,
                                           "--until-ms", "60000", "--dump-state", dumpFile},
                                          "quillmarsh", std::chrono::seconds(120));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Json d = Json::parse(readText(dumpFile));
  const Json& s = d["state"];

  EXPECT_EQ(s["lokal"][1], 2) << "Wren has joined";
  EXPECT_EQ(s["lokal"][2], 5) << "the key is back and the inn open";
  EXPECT_EQ(s["lokal"][3], 2) << "Mara gave the lantern";
  EXPECT_EQ(d["tileMap"][1][37 + 1][14 + 1], 51) << "the inn's door shows open";
  EXPECT_EQ(d["tileMap"][3][37 + 1][14 + 1], 0) << "the inn's door lets one through";
  EXPECT_EQ(s["actors"][1]["mode"], "follow") << "Wren still follows Ash";
  EXPECT_EQ(s["walkFrames"][0][0], 18) << "Ash carries the lantern";
  EXPECT_EQ(s["walkFrames"][2][0], 20);
  EXPECT_EQ(s["textBoxOpen"], 0);
  EXPECT_EQ(s["keyboardEnabled"], 1);
  EXPECT_EQ(s["ghostMode"], 0);
  EXPECT_EQ(s["blockDepth"], 0);
  const int ashX = s["actors"][0]["tileX"], ashY = s["actors"][0]["tileY"];
  EXPECT_TRUE(ashX >= 70 && ashX <= 80 && ashY >= 5 && ashY <= 11) << "Ash is in the inn's room";
  EXPECT_EQ(s["actors"][2]["tileX"], 76) << "Mara stands behind her counter";
  EXPECT_EQ(s["actors"][2]["tileY"], 6);
}

}  // namespace
}  // namespace qm::test
