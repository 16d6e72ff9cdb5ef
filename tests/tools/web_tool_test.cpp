// quillmarsh-web, run as a program on game folders in temporary folders,
// with a stand-in for the browser engine's files.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/child_process.h"
#include "support/disk_faults.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::readText;
using test::TempGameDir;
using test::writeText;

const std::vector<std::string> kCopied = {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css"};
const std::set<std::string> kPageFiles = {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css", "index.html",
                                          "game_package.js", "favicon.png", "game.pack"};
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8);

std::string inflated(const std::string& packed) {
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int result = Z_OK;
  while (result == Z_OK) {
    char piece[1 << 16];
    z.next_out = reinterpret_cast<Bytef*>(piece);
    z.avail_out = sizeof piece;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(piece, sizeof piece - z.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END) << "game.pack is no whole zlib stream";
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream";
  inflateEnd(&z);
  return out;
}

// game.pack read back: name -> bytes.
std::map<std::string, std::string> unpack(const std::string& packed) {
  const std::string pack = inflated(packed);
  std::map<std::string, std::string> files;
  EXPECT_EQ(pack.substr(0, 8), "QMPACK1\n");
  size_t at = 8;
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
    files[name] = pack.substr(at, size);
    at += size;
  }
  EXPECT_EQ(at, pack.size());
  return files;
}

// A file with the folders it needs.
void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  writeText(path, text);
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class WebTool : public ::testing::Test {
 protected:
  WebTool() {
    game = dir.real("My Game");
    engine = dir.real("engine");
    out = dir.real("out");
    fs::create_directories(game / "Script");
    fs::create_directories(engine);
    writeText(game / "Script" / "MainScr.txt", "rem hello\r\n");
    writeText(game / "top.bmp", std::string("BM\0\x01", 4));
    writeEngine("engine file ");
  }
  void writeEngine(const std::string& word) {
    for (const std::string& f : kCopied) writeText(engine / f, word + f);
    writeText(engine / "favicon.png", kPng + "the engine's icon");
    writeText(engine / "index.html",
              "<meta name=\"generator\" content=\"quillmarsh-web\"><title>@TITLE@</title>"
              "<meta name=\"description\" content=\"@DESCRIPTION@\"><h1>@TITLE@</h1>");
    writeText(engine / "game_package.js", word + "limit @LARGEST_PACKAGE@;");
  }
  ProgramResult publish(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {game.string(), out.string(), "--engine", engine.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::runProgramToEnd(args, "tools/web/quillmarsh-web", std::chrono::seconds(20));
  }
  std::map<std::string, std::string> packed() { return unpack(readText(out / "game.pack")); }
  TempGameDir dir;
  fs::path game, engine, out;
};

TEST_F(WebTool, WritesOnlyThePageTheEngineItsIconAndTheCompressedPackage) {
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

// What the engine never reads stays out, each named once with its reason.
TEST_F(WebTool, LeavesOutWhatTheEngineDoesNotReadAndNamesIt) {
  writeText(dir.real("secret.txt"), "not the game's");
  fs::create_symlink(dir.real("secret.txt"), game / "link.txt");
  fs::create_directory_symlink(dir.path(), game / "up");
  ASSERT_EQ(::mkfifo((game / "pipe").c_str(), 0644), 0);
  fs::create_hard_link(dir.real("secret.txt"), game / "Script" / "shared.txt");
  const std::vector<std::string> written = {
      "art/hero.art", "maps-src/town.txt", "build.sh", "README.txt", "tests/walk.keys", "Pictures/hero.png",
      ".git/config", ".env",
      "Script/.MainScr.txt.qmtmp-99999999-0123456789abcdef", "back\\slash.txt", "odd\x1b[2Jname\nline.txt",
      "notes/todo.txt", "Script/draft.bak"};
  for (const std::string& f : written) put(game / f, "x");
  const ProgramResult r = publish({"--exclude", "notes", "--exclude", "*.BAK"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(packed().size(), 2u);
  for (const char* said :
       {"not packed: link.txt: a link", "not packed: up: a link", "not packed: pipe: not a plain file",
        "not packed: Script/shared.txt: a file with 2 names (hard links)", "not packed: art: the author's",
        "not packed: maps-src: the author's", "not packed: build.sh: the author's",
        "not packed: README.txt: the author's", "not packed: tests: the author's",
        "not packed: Pictures/hero.png: the author's", "not packed: .git: a dot file",
        "not packed: .env: a dot file", "not packed: Script/.MainScr.txt.qmtmp-99999999-0123456789abcdef: a temporary",
        "not packed: back\\slash.txt: a name", "not packed: odd\\x1b[2Jname\\x0aline.txt: a name",
        "not packed: notes: excluded by notes", "not packed: Script/draft.bak: excluded by *.BAK"})
    EXPECT_NE(r.output.find(said), std::string::npos) << said << "\n" << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
}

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
      {{game.string(), out.string()}, "share/quillmarsh/web/quillmarsh.js: no browser engine here"},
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

// A large game is read piece by piece: the tool never holds it whole. A
// child's peak counts the test's own pages it shared before its exec, so
// the peak of a small game's run is the baseline.
TEST_F(WebTool, PacksALargeGameInLittleMemory) {
  auto childrensPeak = [] {
    struct rusage usage {};
    EXPECT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    return uintmax_t(usage.ru_maxrss) * 1024;
  };
  ASSERT_EQ(publish().exitCode, 0);
  const uintmax_t small = childrensPeak();
  constexpr uintmax_t kSize = 192ull << 20;
  const fs::path big = game / "maps" / "huge.map";
  fs::create_directories(big.parent_path());
  writeText(big, "");
  fs::resize_file(big, kSize);
  const ProgramResult r = publish();
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_LT(childrensPeak() - small, kSize / 4) << "the small game's run peaked at " << small << " bytes";
}

// All the page's files go in together: a full disk leaves the earlier page
// as it was, never a new engine beside an old one.
TEST_F(WebTool, AFullDiskLeavesTheEarlierPageWhole) {
  fs::create_directories(out);
  test::SmallDisk disk(out, 512 << 10);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  ASSERT_EQ(publish().exitCode, 0);
  std::map<std::string, std::string> before;
  for (const std::string& f : kPageFiles) before[f] = readText(out / f);
  writeEngine("a newer engine file ");
  std::string noise(1 << 20, '\0');
  uint32_t x = 12345;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  put(game / "tiles" / "noise.bmp", noise);
  const ProgramResult r = publish();
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
  EXPECT_EQ(namesIn(out), kPageFiles);
  for (const std::string& f : kPageFiles) EXPECT_EQ(readText(out / f), before[f]) << f;
}

// Two runs into one folder at once both end well, and the page is one of theirs.
TEST_F(WebTool, TwoRunsIntoOneFolderAtOnceBothSucceed) {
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
