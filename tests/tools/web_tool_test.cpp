// quillmarsh-web, run as a program on game folders in temporary folders,
// with a stand-in for the browser engine's files.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::readText;
using test::TempGameDir;
using test::writeText;

// game.pack read back: name -> bytes.
std::map<std::string, std::string> unpack(const std::string& pack) {
  // After an 8-byte mark comes a 4-byte count, and then for each file a 2-byte name length, the
  // name, a 4-byte size and the bytes. The position at moves through the pack and is shared with
  // the lambda.
  std::map<std::string, std::string> files;
  EXPECT_EQ(pack.substr(0, 8), "QMPACK1\n");
  size_t at = 8;
  // Reads a number stored lowest byte first: the bytes 2, 1 give 2 + 1 * 256 = 258. pack.at throws
  // on a pack that ends too early, so a cut-off number cannot pass unnoticed.
  auto little = [&](int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{static_cast<uint8_t>(pack.at(at++))} << (8 * i);
    return v;
  };
  const uint64_t count = little(4);
  for (uint64_t i = 0; i < count; ++i) {
    const size_t nameLength = little(2);
    const std::string name = pack.substr(at, nameLength);
    at += nameLength;
    const size_t size = little(4);
    // substr shortens its result quietly when the pack ends early, but at still moves on by the
    // full size, so the check after the loop fails.
    files[name] = pack.substr(at, size);
    at += size;
  }
  // Also catches bytes left over behind the last file.
  EXPECT_EQ(at, pack.size());
  return files;
}

// Sets up a small game of two files and an engine folder whose files hold recognisable text
// instead of real code. publish runs the tool on them and the tests inspect the output folder.
class WebTool : public ::testing::Test {
 protected:
  WebTool() {
    game = dir.real("My Game");
    engine = dir.real("engine");
    // Only the path is set and no folder is made, so a test can tell whether the tool created it.
    out = dir.real("out");
    fs::create_directories(game / "Script");
    fs::create_directories(engine);
    writeText(game / "Script" / "MainScr.txt", "rem hello\r\n");
    // The length is given because the text contains a zero byte; without it the string would end
    // after "BM". The file thus shows that binary content is packed whole.
    writeText(game / "top.bmp", std::string("BM\0\x01", 4));
    for (const char* f : {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css"})
      writeText(engine / f, std::string("engine file ") + f);
    // The placeholder appears twice, so replacing only the first one would show.
    writeText(engine / "index.html", "<title>@TITLE@</title><h1>@TITLE@</h1>");
  }
  // Extra arguments follow the complete usual command line, so a test passes only what it adds,
  // such as --title.
  ProgramResult publish(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {game.string(), out.string(), "--engine", engine.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::runProgramToEnd(args, "tools/web/quillmarsh-web");
  }
  TempGameDir dir;
  fs::path game, engine, out;
};

TEST_F(WebTool, WritesThePageTheEngineAndThePackageOfEveryFile) {
  const ProgramResult r = publish();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* f : {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css"})
    EXPECT_EQ(readText(out / f), std::string("engine file ") + f);
  // Titled after the folder; names keep their letter case for the engine to match.
  EXPECT_EQ(readText(out / "index.html"), "<title>My Game</title><h1>My Game</h1>");
  const std::map<std::string, std::string> files = unpack(readText(out / "game.pack"));
  // Comparing whole maps rules out additional files as well as missing or altered ones.
  EXPECT_EQ(files, (std::map<std::string, std::string>{{"Script/MainScr.txt", "rem hello\r\n"},
                                                       {"top.bmp", std::string("BM\0\x01", 4)}}));
  EXPECT_NE(r.output.find("game.pack"), std::string::npos);
  // No file with .part in its name may stay behind in the finished page.
  for (const auto& e : fs::directory_iterator(out)) EXPECT_EQ(e.path().filename().string().find(".part"),
                                                              std::string::npos);
}

TEST_F(WebTool, TitleIsWrittenAsTextNotMarkup) {
  // Covers the five characters that HTML treats specially: the angle brackets, the ampersand and
  // both kinds of quote.
  ASSERT_EQ(publish({"--title", "<script>\"Tom & Jo's\""}).exitCode, 0);
  EXPECT_EQ(readText(out / "index.html"),
            "<title>&lt;script&gt;&quot;Tom &amp; Jo&#39;s&quot;</title><h1>&lt;script&gt;&quot;Tom &amp; Jo&#39;s&quot;</h1>");
}

TEST_F(WebTool, LinksSpecialFilesAndOddNamesStayOutAndAreNamed) {
  writeText(dir.real("secret.txt"), "not the game's");
  fs::create_symlink(dir.real("secret.txt"), game / "link.txt");
  // The link leads to the folder that holds the game itself, so following it would lead back into
  // the game again and again.
  fs::create_directory_symlink(dir.path(), game / "up");
  // Opening a pipe for reading waits for a writer, so the tool has to sort it out by its type and
  // not by trying to read it.
  ASSERT_EQ(::mkfifo((game / "pipe").c_str(), 0644), 0);
  writeText(game / "back\\slash.txt", "x");
  const ProgramResult r = publish();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::map<std::string, std::string> files = unpack(readText(out / "game.pack"));
  // The two files are those from the constructor; the four odd entries are reported but do not
  // make the run fail.
  EXPECT_EQ(files.size(), 2u);
  for (const char* name : {"link.txt: a link", "up: a link", "pipe: not a plain file", "back\\slash.txt: a name"})
    EXPECT_NE(r.output.find(std::string("not packed: ") + name), std::string::npos) << r.output;
}

TEST_F(WebTool, RefusalsNameTheProblemAndWriteNothing) {
  // A full command line and a part of the message it must produce.
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Affects only the first case, as it alone names this engine folder.
  fs::remove(engine / "quillmarsh.wasm");
  const Case cases[] = {
      {{game.string(), out.string(), "--engine", engine.string()}, "quillmarsh.wasm: no browser engine here"},
      {{dir.real("nowhere").string(), out.string()}, "nowhere: not a folder"},
      {{game.string(), (game / "site").string()}, "lies inside the game folder"},
      {{game.string(), game.string()}, "lies inside the game folder"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = test::runProgramToEnd(c.args, "tools/web/quillmarsh-web");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // Checked after all cases, so none of the refusals may have left an output folder or a page
  // behind.
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(game / "site"));
  EXPECT_FALSE(fs::exists(game / "index.html"));
  // A missing output folder argument is a usage error and gives 2, unlike the refusals above,
  // which give 1.
  EXPECT_EQ(test::runProgramToEnd({game.string()}, "tools/web/quillmarsh-web").exitCode, 2);
}

TEST_F(WebTool, ReplacesAnEarlierPageAndALinkInItsPlaceWithoutFollowingIt) {
  ASSERT_EQ(publish().exitCode, 0);
  writeText(dir.real("victim.txt"), "keep me");
  fs::remove(out / "page.css");
  // Puts a link where the tool will write its style sheet. Writing through it would change the
  // file outside the page.
  fs::create_symlink(dir.real("victim.txt"), out / "page.css");
  // Changes a game file between the runs, so that the last check can tell a new package from the
  // earlier one.
  writeText(game / "top.bmp", "changed");
  ASSERT_EQ(publish().exitCode, 0);
  EXPECT_EQ(readText(dir.real("victim.txt")), "keep me");
  // The unchanged target is not enough: the link itself must have been replaced by a real file.
  EXPECT_FALSE(fs::is_symlink(out / "page.css"));
  EXPECT_EQ(unpack(readText(out / "game.pack")).at("top.bmp"), "changed");
}

}  // namespace
}  // namespace qm
