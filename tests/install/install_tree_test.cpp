// `cmake --install` (what `make install` runs) into a temporary root: every
// file where it belongs, man pages in step with the programs, the desktop
// files valid, and the installed programs playing from there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>

#include "core/program_version.h"
#include "installed_tree.h"
#include "support/child_process.h"
#include "support/rgba_png_reader.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The engine's three programs: the game goes into the game's package, the
// editor and the converter into the tools' package.
const std::vector<std::string> kEnginePrograms = {"quillmarsh", "quillmarsh-editor", "quillmarsh-convert"};
// Repeats the last two names of kEnginePrograms, because they are packaged with the tools; a new
// engine program has to be considered in both lists.
const std::vector<std::string> kEngineTools = {"quillmarsh-editor", "quillmarsh-convert"};
const std::vector<std::string> kTools = {"quillmarsh-new", "quillmarsh-check", "quillmarsh-map", "quillmarsh-art",
                                         "quillmarsh-mapgen", "quillmarsh-bmp",
                                         "quillmarsh-test", "quillmarsh-web"};
// The browser engine quillmarsh-web publishes with, from the browser build.
const std::vector<std::string> kWebEngineFiles = {"quillmarsh.js", "quillmarsh.wasm", "index.html", "page.js",
                                                  "page.css", "game_package.js", "favicon.png"};
// Both the expected file list and the icon test walk these sizes, so a size added here needs an
// installed picture of exactly that many pixels.
const std::vector<int> kIconSizes = {16, 32, 48, 64, 128, 256};

// The game's page belongs to section 6, games, and the other programs' pages to section 1:
// quillmarsh-map gives share/man/man1/quillmarsh-map.1.gz. Paths are relative to the installed usr
// folder, as filesBelow returns them.
std::string manPage(const std::string& program) {
  return program == "quillmarsh" ? "share/man/man6/quillmarsh.6.gz" : "share/man/man1/" + program + ".1.gz";
}

// Joins by plain concatenation, so a folder prefix has to end in its slash.
std::set<std::string> withPrefix(const std::string& prefix, const std::set<std::string>& names) {
  std::set<std::string> out;
  for (const std::string& n : names) out.insert(prefix + n);
  return out;
}

// The game component's complete file list, relative to usr. The game and docs parts are read from
// the source tree, so a file added there is expected here without an edit, while the other files
// are named one by one.
std::set<std::string> expectedGameFiles() {
  std::set<std::string> files = withPrefix("share/quillmarsh/game/", filesBelow(fs::path(QM_SOURCE_DIR) / "game"));
  for (const std::string& d : withPrefix("share/doc/quillmarsh/docs/", filesBelow(fs::path(QM_SOURCE_DIR) / "docs")))
    files.insert(d);
  for (const char* doc : {"README.md", "HACKING.md", "copyright", "changelog.gz"})
    files.insert(std::string("share/doc/quillmarsh/") + doc);
  files.insert({"bin/quillmarsh", manPage("quillmarsh")});
  files.insert("share/applications/org.quillmarsh.Quillmarsh.desktop");
  files.insert("share/metainfo/org.quillmarsh.Quillmarsh.metainfo.xml");
  // Size 16 gives share/icons/hicolor/16x16/apps/quillmarsh.png.
  for (int size : kIconSizes)
    files.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/quillmarsh.png");
  return files;
}

// The tools component's complete list: 4 files named here, a program and a man page for each of
// the 2 + 8 tools, and 7 browser engine files, 31 in all. A new tool needs only its name in
// kTools, but it must then have a man page too.
std::set<std::string> expectedToolFiles() {
  std::set<std::string> files = {"share/doc/quillmarsh-tools/copyright", "share/doc/quillmarsh-tools/changelog.gz",
                                 "share/quillmarsh/quillmarsh-script.tmLanguage.json",
                                 "share/quillmarsh/quillmarsh-check.lua"};
  for (const std::string& t : kEngineTools) files.insert({"bin/" + t, manPage(t)});
  for (const std::string& t : kTools) files.insert({"bin/" + t, manPage(t)});
  for (const std::string& f : kWebEngineFiles) files.insert("share/quillmarsh/web/" + f);
  return files;
}

// Installs all components into a fresh temporary root for each test, so a test may change its
// tree, as the one that moves it does. Tests of a single component use plain TEST and install for
// themselves.
class InstallTree : public ::testing::Test {
 protected:
  void SetUp() override { installBuild(root.path()); }
  fs::path usr() const { return root.path() / "usr"; }
  TempGameDir root;
};

TEST(InstallComponents, EachPutsEveryFileWhereItBelongsAndNothingElse) {
  const std::vector<std::pair<std::string, std::set<std::string>>> cases = {
      {"game", expectedGameFiles()}, {"tools", expectedToolFiles()}};
  // Each component gets its own root, and the sets must be equal: a file in the wrong package
  // shows up as surplus in one case and as missing in the other.
  for (const auto& [component, expected] : cases) {
    TempGameDir root;
    installBuild(root.path(), component);
    EXPECT_EQ(filesBelow(root.path() / "usr"), expected) << component;
  }
  // The sets above compare names only; this second install compares the content of the game's
  // files with the source.
  TempGameDir game;
  installBuild(game.path(), "game");
  for (const std::string& f : filesBelow(fs::path(QM_SOURCE_DIR) / "game"))
    EXPECT_EQ(readText(game.path() / "usr/share/quillmarsh/game" / f), readText(fs::path(QM_SOURCE_DIR) / "game" / f))
        << f;
  // The install may run as root while players use other accounts, so the execute bit for others is
  // the one that matters.
  EXPECT_NE(fs::status(game.path() / "usr/bin/quillmarsh").permissions() & fs::perms::others_exec, fs::perms::none);
}

TEST_F(InstallTree, TheIconIsAPictureOfEachSizeWithSeeThroughCorners) {
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(readRgba(usr() / "share/icons/hicolor" / name / "apps/quillmarsh.png", width, height, rgba)) << name;
    EXPECT_EQ(width, size);
    EXPECT_EQ(height, size);
    // Rows follow each other with four bytes a pixel, alpha last. For size 16 the bottom right
    // pixel is (15 * 16 + 15) * 4 + 3 = 1023, the last byte of the picture.
    auto alpha = [&](int x, int y) { return rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0) << name;
    EXPECT_EQ(alpha(size - 1, size - 1), 0) << name;
    EXPECT_EQ(alpha(size / 2, size / 2), 255) << name;
  }
}

// The option names a --help text lists, e.g. "--game-dir", "-h".
std::set<std::string> helpOptions(const std::string& help) {
  std::set<std::string> names;
  // Exactly two spaces and then a dash: description lines that are indented further do not match.
  // The capture ends at the first space, so from "  -h,--help  text" it takes "-h,--help".
  static const std::regex entry(R"(^  (-[^ ]+))");
  std::smatch m;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, entry)) {
      // Turning commas into spaces lets the stream split "-h,--help" into the two names -h and
      // --help.
      std::istringstream parts(std::regex_replace(m[1].str(), std::regex(","), " "));
      for (std::string name; parts >> name;) names.insert(name);
    }
  return names;
}

// Reads the names below the "Subcommands:" heading of a --help text, up to the first empty line.
// Without that heading the result is empty, and the man page test then has no subcommands to ask
// about.
std::set<std::string> helpSubcommands(const std::string& help) {
  std::set<std::string> names;
  const size_t at = help.find("\nSubcommands:\n");
  if (at == std::string::npos) return names;
  // 14 is the length of the heading including both newlines, so reading starts at the first entry;
  // a changed heading needs a changed number.
  std::istringstream in(help.substr(at + 14));
  // The space after the group makes sure a whole name was read: a name with a digit or a capital
  // letter in it would not match at all.
  static const std::regex entry(R"(^  ([a-z-]+) )");
  std::smatch m;
  for (std::string line; std::getline(in, line) && !line.empty();)
    if (std::regex_search(line, m, entry)) names.insert(m[1].str());
  return names;
}

// Takes the options from the programs themselves: --help of the program and of each of its
// subcommands is parsed, and the man page must show every name found in bold. An option added to a
// program therefore fails here until its page has it.
TEST_F(InstallTree, EveryManPageListsEveryOptionOfItsProgramAndFormatsCleanly) {
  ASSERT_TRUE(onPath("groff"));
  std::vector<std::string> programs = kEnginePrograms;
  programs.insert(programs.end(), kTools.begin(), kTools.end());
  for (const std::string& program : programs) {
    const fs::path page = usr() / manPage(program);
    const ToolRun text = runTool("/bin/sh", {"-c", "zcat '" + page.string() + "'"});
    ASSERT_EQ(text.exitCode, 0) << page;
    // Man page source writes a hyphen as \-, so quillmarsh-map is looked for as quillmarsh\-map,
    // followed by the escaped dash that separates the name from its description.
    EXPECT_NE(text.out.find(".SH NAME\n" + std::regex_replace(program, std::regex("-"), "\\-") + " \\- "),
              std::string::npos)
        << program;
    // Undoes only the hyphen escapes, so \fB\-\-help\fR becomes \fB--help\fR. The font marks stay,
    // because the searches below rely on them.
    const std::string plain = std::regex_replace(text.out, std::regex(R"(\\-)"), "-");
    const fs::path binary = usr() / "bin" / program;
    const ToolRun help = runTool(binary, {"--help"});
    ASSERT_EQ(help.exitCode, 0) << program;
    std::set<std::string> options = helpOptions(help.out);
    for (const std::string& sub : helpSubcommands(help.out)) {
      EXPECT_NE(plain.find(".SH \"COMMAND " + sub + "\""), std::string::npos) << program << " " << sub;
      // Options of subcommands join the same set, so one that several subcommands share is looked
      // up once.
      for (const std::string& o : helpOptions(runTool(binary, {sub, "--help"}).out)) options.insert(o);
    }
    // Guards the parsing: if the help layout changed and nothing matched, the loop below would
    // pass without checking anything.
    EXPECT_GE(options.size(), 2u) << program;
    for (const std::string& option : options)
      EXPECT_NE(plain.find("\\fB" + option + "\\fR"), std::string::npos) << program << " lacks " << option;
    // With -z groff formats the page but prints none of it, and -ww turns on all warnings. Since
    // 2>&1 sends those to the output, anything in lint.out is a complaint.
    const ToolRun lint =
        runTool("/bin/sh", {"-c", "zcat '" + page.string() + "' | groff -man -Tutf8 -ww -z 2>&1"});
    EXPECT_EQ(lint.out, "") << program;
  }
}

// The keys the README says belong to the window, each with its entry in the game's man page.
TEST_F(InstallTree, TheGamesManPageNamesEveryKeyOfTheWindow) {
  const std::string readme = readText(fs::path(QM_SOURCE_DIR) / "README.md");
  std::smatch m;
  // Captures a list written as "F1, F2 and F3" that stands directly before "belong to the window";
  // rewording that README sentence breaks this match.
  ASSERT_TRUE(std::regex_search(readme, m, std::regex(R"(((\w+, )*\w+ and \w+) belong to the window)")));
  const std::string page = runTool("/bin/sh", {"-c", "zcat '" + (usr() / manPage("quillmarsh")).string() + "'"}).out;
  const std::string keys = m[1].str();
  size_t count = 0;
  const std::regex key("F[0-9]+|Backspace");
  // Each key must be the tag of its own paragraph. The newline after the name keeps an entry for
  // F12 from passing as one for F1.
  for (std::sregex_iterator k(keys.begin(), keys.end(), key), end; k != end; ++k, ++count)
    EXPECT_NE(page.find(".TP\n.B " + k->str() + "\n"), std::string::npos) << k->str();
  // Catches a README list of which the patterns read only a part; a key added to the window
  // changes this number too.
  EXPECT_EQ(count, 11u) << keys;
}

TEST_F(InstallTree, TheDesktopEntryAndTheMetadataPassTheirValidators) {
  const fs::path desktop = usr() / "share/applications/org.quillmarsh.Quillmarsh.desktop";
  const std::string entry = readText(desktop);
  // The newlines on both sides make this a match of the whole line. Exec is a bare name, so the
  // desktop finds the game through PATH wherever the prefix is.
  EXPECT_NE(entry.find("\nExec=quillmarsh\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=quillmarsh\n"), std::string::npos);
  EXPECT_NE(entry.find("\nCategories=Game;RolePlaying;\n"), std::string::npos);
  ASSERT_TRUE(onPath("desktop-file-validate") && onPath("appstreamcli")) << "make deps-test installs them";
  const ToolRun d = runTool("desktop-file-validate", {desktop.string()});
  EXPECT_EQ(d.exitCode, 0) << d.out << d.err;
  // The validator can print warnings and still exit with 0, so silence is required as well.
  EXPECT_EQ(d.out + d.err, "");
  const fs::path metainfo = usr() / "share/metainfo/org.quillmarsh.Quillmarsh.metainfo.xml";
  // --no-net keeps the result independent of a network connection and of the state of any web page
  // the file links to.
  const ToolRun a = runTool("appstreamcli", {"validate", "--no-net", metainfo.string()});
  EXPECT_EQ(a.exitCode, 0) << a.out << a.err;
  // The metadata must list the current version, so raising the program's version needs an entry
  // there as well.
  EXPECT_NE(readText(metainfo).find("version=\"" + programVersion() + "\""), std::string::npos);
}

// Only the programs that open a window link its library: the tools run on
// machines without a display stack, as they are built without the window.
TEST_F(InstallTree, OnlyTheEngineProgramsLinkTheWindowsLibrary) {
  // NEEDED entries name only the libraries a binary links directly. The pipeline's exit status is
  // grep's, so a program from which no entry could be read fails here instead of counting as free
  // of SDL.
  auto needsSdl = [&](const std::string& program) {
    const ToolRun r = runTool("/bin/sh", {"-c", "objdump -p '" + (usr() / "bin" / program).string() + "' | grep NEEDED"});
    EXPECT_EQ(r.exitCode, 0) << program;
    return r.out.find("libSDL2") != std::string::npos;
  };
  for (const std::string& p : kEnginePrograms) EXPECT_TRUE(needsSdl(p)) << p;
  for (const std::string& t : kTools) EXPECT_FALSE(needsSdl(t)) << t;
}

// Plays the recorded walkthrough twice, from the installed demo and from a copied folder, and
// expects the dump the build tree produces. The snapshots around all these runs show whether one
// of them touched the installed tree.
TEST_F(InstallTree, TheInstalledProgramsRunAndPlayTheDemoOrAGivenFolderWritingNothingThere) {
  for (const std::string& p : kEnginePrograms) {
    const ToolRun v = runTool(usr() / "bin" / p, {"--version"});
    EXPECT_EQ(v.exitCode, 0) << p;
    // The engine's programs must print exactly their name and version; the tools below are only
    // required to exit with 0.
    EXPECT_EQ(v.out, p + " " + programVersion() + "\n");
  }
  for (const std::string& t : kTools) EXPECT_EQ(runTool(usr() / "bin" / t, {"--version"}).exitCode, 0) << t;

  const std::string expected = buildTreeWalkthrough();
  const auto before = snapshot(root.path());
  PlayerRoom player;
  const fs::path dump = player.room.path() / "d.json";
  // The demo fallback, from a folder that holds no game.
  ToolRun r = runIn(player, usr() / "bin/quillmarsh", walkthroughArgs(dump));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readText(dump), expected);
  // The help text names the folder the game would use, which shows that the demo came from the
  // installed tree and not from the source tree.
  const ToolRun help = runIn(player, usr() / "bin/quillmarsh", {"--help"});
  EXPECT_NE(help.out.find("the game folder is " + (usr() / "share/quillmarsh/game").string() +
                          ": the installed demo game"),
            std::string::npos)
      << help.out;
  // A game folder as the argument: a copy of the demo.
  fs::copy(fs::path(QM_SOURCE_DIR) / "game", player.room.path() / "copy", fs::copy_options::recursive);
  std::vector<std::string> args = walkthroughArgs(dump);
  // The game folder is a positional argument after the walkthrough's options.
  args.push_back((player.room.path() / "copy").string());
  r = runIn(player, usr() / "bin/quillmarsh", args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readText(dump), expected);
  // The editor and the converter never fall back to the installed demo.
  const ToolRun editor = runIn(player, usr() / "bin/quillmarsh-editor", {"--headless", "--frames", "3"});
  // The player's working folder holds no game, so the editor has to give up. Opening the demo
  // instead would let it save into installed files.
  EXPECT_EQ(editor.exitCode, 1) << editor.err;
  const ToolRun convert = runIn(player, usr() / "bin/quillmarsh-convert", {"--headless"});
  EXPECT_EQ(convert.exitCode, 1) << convert.err;
  EXPECT_EQ(changesBetween(before, snapshot(root.path())), "") << "a run wrote into the installed tree";
}

// On a machine with the installed tree and no build tree: quillmarsh-new
// writes a game, and the command it prints rebuilds it with the installed
// tools beside it (not on PATH here). Programs planted where this build's
// tools lay must never run.
TEST_F(InstallTree, ANewGameRebuildsWithTheInstalledToolsAndNothingOfTheBuildTree) {
  // Mounting over the build folder needs root; without it the test is skipped, not failed.
  if (::geteuid() != 0) GTEST_SKIP() << "hiding the build tree needs root (CI runs as root)";
  PlayerRoom player;
  // Lies outside both the build folder and the installed tree, so hiding the one and testing the
  // other leaves it alone. A planted program appends its own path to it.
  const fs::path marker = player.room.path() / "planted-ran";
  // The script keeps a copy of the new game as "made", deletes the folders of built files, and
  // runs the rebuild command exactly as quillmarsh-new printed it. Exit status 9 stands for a
  // failed mount and 1 for a failed quillmarsh-new; otherwise the status is that of the rebuild.
  const std::string script = R"(build=$1 usr=$2 marker=$3
mount -t tmpfs tmpfs "$build" || exit 9
for p in quillmarsh-convert tools/art/quillmarsh-art tools/mapgen/quillmarsh-mapgen tools/check/quillmarsh-check tools/map/quillmarsh-map \
         tools/bmp/quillmarsh-bmp tools/test/quillmarsh-test \
         tools/new/quillmarsh-new; do
  mkdir -p "$build/${p%/*}"
  printf '#!/bin/sh\necho "$0" >> "%s"\n' "$marker" > "$build/$p"
  chmod +x "$build/$p"
done
"$usr/bin/quillmarsh-new" game > new.out || exit 1
cp -R game made
rm -r game/tiles game/font game/maps
rebuild=$(sed -n 's/^After editing its sources: //p' new.out)
echo "$rebuild"
eval "$rebuild"
)";
  std::map<std::string, std::string> env = player.env();
  // Leaves out the installed bin folder, so the rebuild has to find its tools through the command
  // that was printed.
  env["PATH"] = "/usr/bin:/bin";
  // unshare -m gives the script a mount namespace of its own: the build folder is hidden from it
  // alone, and the mount goes when it ends. The second "sh" becomes $0, so the folders start at
  // $1.
  const ToolRun r = runTool("unshare", {"-m", "sh", "-c", script, "sh", QM_BINARY_DIR, usr().string(), marker.string()},
                            env, player.cwd());
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(marker)) << readText(marker);
  const fs::path game = player.cwd() / "game", made = player.cwd() / "made";
  // The names must agree before the contents are read. "made" was copied before the deletion, so
  // equal bytes mean the rebuild reproduces what quillmarsh-new wrote.
  ASSERT_EQ(filesBelow(game), filesBelow(made));
  for (const std::string& f : filesBelow(made)) EXPECT_EQ(readText(game / f), readText(made / f)) << f;
  EXPECT_NE(r.out.find("QUILLMARSH_BIN=" + (usr() / "bin").string() + " sh game/build.sh\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("build.sh: the game is up to date"), std::string::npos) << r.out;
}

// The installed quillmarsh-web finds its engine beside itself: with the
// build trees hidden it publishes a game of the installed quillmarsh-new,
// without the author's files. (The browser tests play that page.)
TEST_F(InstallTree, TheInstalledPublisherNeedsNothingOfTheBuildTrees) {
  if (::geteuid() != 0) GTEST_SKIP() << "hiding the build trees needs root (CI runs as root)";
  const std::string cache = readText(fs::path(QM_BINARY_DIR) / "CMakeCache.txt");
  std::smatch m;
  // The browser build's folder is recorded only in the CMake cache. The dot does not match a
  // newline, so the capture ends with the line, and an empty value fails here.
  ASSERT_TRUE(std::regex_search(cache, m, std::regex("QM_WEB_ENGINE_DIR:PATH=(.+)")));
  PlayerRoom player;
  // Both folders have to be hidden before anything runs, hence the && between the mounts and the
  // separate status 9.
  const std::string script = R"(mount -t tmpfs tmpfs "$1" && mount -t tmpfs tmpfs "$2" || exit 9
"$3/bin/quillmarsh-new" game > /dev/null || exit 1
"$3/bin/quillmarsh-web" game site --title 'A New Game'
)";
  std::map<std::string, std::string> env = player.env();
  env["PATH"] = "/usr/bin:/bin";
  const ToolRun r = runTool("unshare", {"-m", "sh", "-c", script, "sh", QM_BINARY_DIR, m[1].str(), usr().string()},
                            env, player.cwd());
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  // The published folder holds the 7 engine files and the packed game, 8 in all, and nothing else.
  std::set<std::string> page = {"game.pack"};
  for (const std::string& f : kWebEngineFiles) page.insert(f);
  EXPECT_EQ(filesBelow(player.cwd() / "site"), page);
  // These are compared byte for byte with the installed engine; index.html is not among them,
  // because publishing writes the title into it.
  for (const char* f : {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css"})
    EXPECT_EQ(readText(player.cwd() / "site" / f), readText(usr() / "share/quillmarsh/web" / f)) << f;
  EXPECT_NE(readText(player.cwd() / "site/index.html").find("<title>A New Game</title>"), std::string::npos);
  // Leaving a file out is reported on the error output, so an author can see what the page does
  // not contain.
  for (const char* left : {"art", "maps-src", "build.sh", "README.txt"})
    EXPECT_NE(r.err.find(std::string("not packed: ") + left + ": the author's"), std::string::npos) << r.err;
}

// The browser engine is the browser build's: an install that lacks it stops
// and says how to make it, rather than ship a quillmarsh-web that cannot work.
TEST(InstallComponents, TheToolsRefuseToInstallWithoutTheBrowserEngine) {
  if (::geteuid() != 0) GTEST_SKIP() << "hiding the browser build needs root (CI runs as root)";
  const std::string cache = readText(fs::path(QM_BINARY_DIR) / "CMakeCache.txt");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(cache, m, std::regex("QM_WEB_ENGINE_DIR:PATH=(.+)")));
  const std::string engine = m[1].str();
  ASSERT_FALSE(engine.empty()) << "configure with -DQM_WEB_ENGINE_DIR (make build does)";
  TempGameDir root;
  // In the inner shell $1 is the engine folder, covered with an empty tmpfs, $2 the temporary
  // root, $3 cmake and $4 the build folder.
  const ToolRun r = runTool("unshare", {"-m", "sh", "-c", "mount -t tmpfs tmpfs \"$1\" && DESTDIR=\"$2\" \"$3\" "
                                        "--install \"$4\" --prefix /usr --component tools",
                                        "sh", engine, root.path().string(), QM_CMAKE_COMMAND, QM_BINARY_DIR});
  // A failed mount would also give a nonzero status; the message checked below is what shows that
  // the install itself refused.
  EXPECT_NE(r.exitCode, 0);
  // CMake wraps long messages over several lines, so each run of white space becomes one space
  // before the search.
  const std::string said = std::regex_replace(r.out + r.err, std::regex("\\s+"), " ");
  EXPECT_NE(said.find("quillmarsh-web's browser engine is missing (quillmarsh.js in QM_WEB_ENGINE_DIR='" + engine +
                      "'): build it with make web"),
            std::string::npos) << said;
  // The check for the engine must come before the first file is copied, so that a refusal leaves
  // no half-installed tools.
  EXPECT_FALSE(fs::exists(root.path() / "usr")) << "installed before it refused";
}

// The program has to find the demo from its own location, since the prefix it was installed under
// no longer exists when it runs.
TEST_F(InstallTree, AMovedTreeStillFindsItsDemo) {
  const fs::path moved = root.path() / "opt/elsewhere";
  // rename does not create missing parent folders. The target stays inside the same temporary
  // root, so the move does not cross file systems.
  fs::create_directories(moved.parent_path());
  fs::rename(usr(), moved);
  PlayerRoom player;
  const fs::path dump = player.room.path() / "d.json";
  const ToolRun r = runIn(player, moved / "bin/quillmarsh", walkthroughArgs(dump));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readText(dump), buildTreeWalkthrough());
}

}  // namespace
}  // namespace qm::test
