// quillmarsh-web, run as a program on game folders in temporary folders,
// with a stand-in for the browser engine's files.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/run_tool.h"
#include "support/temp_game.h"
#include "tools/web_tool_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::kCopied;
using test::kPageFiles;
using test::kPng;
using test::namesIn;
using test::ProgramResult;
using test::put;
using test::readText;
using test::TempGameDir;
using test::WebTool;
using test::writeText;

TEST_F(WebTool, WritesOnlyThePageTheEngineItsIconAndTheCompressedPackage) {
  QM_LINUX_ONLY("a link made by the test");
  put(game / "tiles" / "sheet.bmp", std::string(100000, 'x'));
  const ProgramResult r = publish({"--description", "A <short> quest"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(namesIn(out), kPageFiles);
  for (const std::string& f : kCopied) EXPECT_EQ(readText(out / f), "engine file " + f);
  // Titled after the folder; names keep their letter case for the engine to match.
  EXPECT_EQ(readText(out / "index.html"),
            "<meta name=\"generator\" content=\"quillmarsh-web\"><title>My Game</title>"
            "<meta name=\"description\" content=\"A &lt;short&gt; quest\"><h1>My Game</h1>");
  // The reader's limit is the writer's.
  EXPECT_EQ(readText(out / "game_package.js"), "engine file limit 268435456;");
  EXPECT_EQ(readText(out / "favicon.png"), kPng + "the engine's icon");
  EXPECT_EQ(packed(), (std::map<std::string, std::string>{{"Script/MainScr.txt", "rem hello\r\n"},
                                                          {"tiles/sheet.bmp", std::string(100000, 'x')},
                                                          {"top.bmp", std::string("BM\0\x01", 4)}}));
  EXPECT_LT(fs::file_size(out / "game.pack"), 2000u);
  EXPECT_NE(r.output.find("game.pack"), std::string::npos);

  // A title or description that holds the page's own words is put in once, as text.
  ASSERT_EQ(publish({"--title", "@TITLE@ & @DESCRIPTION@", "--description", "@TITLE@"}).exitCode, 0);
  EXPECT_EQ(readText(out / "index.html"),
            "<meta name=\"generator\" content=\"quillmarsh-web\"><title>@TITLE@ &amp; @DESCRIPTION@</title>"
            "<meta name=\"description\" content=\"@TITLE@\"><h1>@TITLE@ &amp; @DESCRIPTION@</h1>");
  // The game's own icon becomes the page's.
  writeText(game / "Icon.PNG", kPng + "the game's icon");
  ASSERT_EQ(publish().exitCode, 0);
  EXPECT_EQ(readText(out / "favicon.png"), kPng + "the game's icon");
  EXPECT_EQ(packed().count("Icon.PNG"), 0u);
  // Not a PNG, or a link to someone's picture: refused, the page as it was.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"not a picture", "the page's icon must be a PNG picture"}, {"", "must be a plain file of one name"}};
  for (const auto& [text, says] : refused) {
    fs::remove(game / "Icon.PNG");
    if (text.empty()) fs::create_symlink(engine / "favicon.png", game / "Icon.PNG");
    else writeText(game / "Icon.PNG", text);
    const ProgramResult refusal = publish();
    EXPECT_EQ(refusal.exitCode, 1) << refusal.output;
    EXPECT_NE(refusal.output.find(says), std::string::npos) << refusal.output;
    EXPECT_EQ(readText(out / "favicon.png"), kPng + "the game's icon");
  }
}

TEST_F(WebTool, TitleIsWrittenAsTextNotMarkup) {
  ASSERT_EQ(publish({"--title", "<script>\"Tom & Jo's\""}).exitCode, 0);
  EXPECT_NE(readText(out / "index.html")
                .find("<title>&lt;script&gt;&quot;Tom &amp; Jo&#39;s&quot;</title>"),
            std::string::npos);
}

// The installed engine's place beside the program: the Windows package keeps
// it in web\ beside the programs.
#ifdef _WIN32
const std::string kInstalledEngine = "\\web\\quillmarsh.js";
#else
const std::string kInstalledEngine = "share/quillmarsh/web/quillmarsh.js";
#endif

TEST_F(WebTool, RefusalsNameTheProblemAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  fs::remove(engine / "quillmarsh.wasm");
  const std::string odd = dir.real("no\x1b]0;where\nx").string();
  const Case cases[] = {
      {{game.string(), out.string(), "--engine", engine.string()}, "quillmarsh.wasm: no browser engine here"},
      {{odd, out.string(), "--engine", engine.string()}, "no\\x1b]0;where\\x0ax: not a folder"},
      {{game.string(), (game / "site").string()}, "lies inside the game folder"},
      {{game.string(), game.string()}, "lies inside the game folder"},
      {{game.string(), "--zip", (game / "page.zip").string()}, "lies inside the game folder"},
      // Without --engine, the installed engine beside the program: there is none in a build tree.
      {{game.string(), out.string()}, kInstalledEngine + ": no browser engine here"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = test::runProgramToEnd(c.args, "tools/web/quillmarsh-web");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(game / "site"));
  EXPECT_FALSE(fs::exists(game / "index.html"));
  EXPECT_EQ(test::runProgramToEnd({game.string()}, "tools/web/quillmarsh-web").exitCode, 2);
}

// The zip's place is looked at before the folder is written: the run that
// fails for it leaves no folder behind.
TEST_F(WebTool, AZipThatCannotBeWrittenLeavesNoFolderEither) {
  const ProgramResult r = publish({"--zip", dir.real("none/page.zip").string()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("page.zip: cannot write: folder"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(out));
}

// A folder of the user's is not taken over: an index.html of theirs, or
// anything else beside, stops the run unless --force.
TEST_F(WebTool, RefusesAFolderHoldingFilesItDidNotWriteUnlessForced) {
  ASSERT_EQ(publish().exitCode, 0);
  ASSERT_EQ(publish().exitCode, 0) << "an earlier page is its own";
  const std::vector<std::pair<std::string, std::string>> cases = {{"index.html", "<p>my home page</p>"},
                                                                   {"photo.jpg", "a picture"}};
  for (const auto& [name, text] : cases) {
    TempGameDir site;
    out = site.real("site");
    put(out / name, text);
    const ProgramResult r = publish();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("holds files quillmarsh-web did not write (" + name + ")"), std::string::npos)
        << r.output;
    EXPECT_EQ(namesIn(out), std::set<std::string>{name});
    EXPECT_EQ(readText(out / name), text);
    ASSERT_EQ(publish({"--force"}).exitCode, 0);
    EXPECT_EQ(readText(out / "game_package.js"), "engine file limit 268435456;");
  }
}

TEST_F(WebTool, ReplacesAnEarlierPageAndALinkInItsPlaceWithoutFollowingIt) {
  QM_LINUX_ONLY("links made by the test");
  ASSERT_EQ(publish().exitCode, 0);
  writeText(dir.real("victim.txt"), "keep me");
  fs::remove(out / "page.css");
  fs::create_symlink(dir.real("victim.txt"), out / "page.css");
  writeText(game / "top.bmp", "changed");
  ASSERT_EQ(publish({"--force"}).exitCode, 0);
  EXPECT_EQ(readText(dir.real("victim.txt")), "keep me");
  EXPECT_FALSE(fs::is_symlink(out / "page.css"));
  EXPECT_EQ(packed().at("top.bmp"), "changed");
}

// The zip a game-hosting site takes: every file of the page at its top,
// as Python's zipfile reads it.
TEST_F(WebTool, TheZipHoldsThePageAtItsTopWithRelativeNames) {
  QM_LINUX_ONLY("Python's zipfile, and a pipe through /dev/stdout run by sh");
  const fs::path zip = dir.real("upload/game.zip");
  fs::create_directories(zip.parent_path());
  const ProgramResult r = publish({"--zip", zip.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const test::ToolRun list = test::runTool(
      "/usr/bin/python3",
      {"-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
             "for i in z.infolist(): print(i.filename, i.file_size)\n"
             "sys.stdout.flush(); sys.stdout.buffer.write(z.read('game.pack'))",
       zip.string()});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  std::set<std::string> names;
  std::istringstream lines(list.out);
  for (std::string name, size; names.size() < kPageFiles.size() && lines >> name >> size;) names.insert(name);
  EXPECT_EQ(names, kPageFiles);
  EXPECT_EQ(list.out.substr(list.out.size() - fs::file_size(out / "game.pack")), readText(out / "game.pack"));
  // Only the zip, when no OUT_DIR is given.
  fs::remove_all(out);
  ASSERT_EQ(test::runProgramToEnd({game.string(), "--zip", zip.string(), "--engine", engine.string()},
                                  "tools/web/quillmarsh-web").exitCode, 0);
  EXPECT_FALSE(fs::exists(out));
  // Into a pipe through /dev/stdout: the same zip, and nothing else on it.
  const fs::path piped = dir.real("piped.zip");
  const test::ToolRun pipe = test::runTool(
      "/bin/sh", {"-c", "\"$0\" \"$1\" --zip /dev/stdout --engine \"$2\" | cat > \"$3\"",
                  (fs::path(QM_BINARY_DIR) / "tools/web/quillmarsh-web").string(), game.string(), engine.string(),
                  piped.string()});
  EXPECT_EQ(pipe.exitCode, 0) << pipe.err;
  EXPECT_NE(pipe.err.find("/dev/stdout "), std::string::npos) << pipe.err;
  EXPECT_EQ(readText(piped), readText(zip));
}

// Two runs into one folder at once both end well, and the page is one of theirs.
TEST_F(WebTool, TwoRunsIntoOneFolderAtOnceBothSucceed) {
  QM_LINUX_ONLY("the runs started together by sh");
  ASSERT_EQ(publish().exitCode, 0);
  put(game / "tiles" / "sheet.bmp", std::string(4 << 20, 'y'));
  const std::string command = "'" + (fs::path(QM_BINARY_DIR) / "tools/web/quillmarsh-web").string() + "' '" +
                              game.string() + "' '" + out.string() + "' --engine '" + engine.string() + "'";
  const test::ToolRun r = test::runTool(
      "/bin/sh", {"-c", "for i in 1 2 3 4; do (" + command + " > /dev/null 2> err$i; echo \"exit $?\" >> err$i) & "
                        "done; wait; cat err1 err2 err3 err4"},
      {{"ASAN_OPTIONS", "detect_leaks=0"}}, dir.path());
  EXPECT_EQ(r.out + r.err, "exit 0\nexit 0\nexit 0\nexit 0\n");
  EXPECT_EQ(namesIn(out), kPageFiles);
  EXPECT_EQ(packed().at("tiles/sheet.bmp").size(), 4u << 20);
}

}  // namespace
}  // namespace qm
