// The Debian packages: built with CPack, checked by lintian, installed into a
// scratch root with dpkg, played from there and removed again.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/program_version.h"
#include "installed_tree.h"
#include "support/child_process.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Reads one control field of a package. The value keeps the newline dpkg-deb prints after it,
// which is why the comparisons below end in "\n".
std::string field(const fs::path& deb, const std::string& name) {
  const ToolRun r = runTool("dpkg-deb", {"-f", deb.string(), name});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// An empty dpkg database below `root`, for dpkg --root.
void makeScratchRoot(const fs::path& root) {
  for (const char* d : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
    fs::create_directories(root / d);
  // dpkg needs a status file to work with; an empty one means that no package is installed.
  writeText(root / "var/lib/dpkg/status", "");
}

ToolRun dpkg(const fs::path& root, const std::vector<std::string>& args) {
  // The scratch database knows none of the system's libraries, so dpkg would stop at the packages'
  // dependencies without --force-depends. The log option keeps these runs out of the machine's own
  // dpkg log.
  std::vector<std::string> all = {"--root=" + root.string(), "--log=/dev/null", "--force-depends"};
  all.insert(all.end(), args.begin(), args.end());
  return runTool("dpkg", all);
}

// The packages CPack makes into `dir`, by package name.
std::map<std::string, fs::path> builtPackages(const fs::path& dir) {
  const std::string config = std::string(QM_BINARY_DIR) + "/CPackConfig.cmake";
  const ToolRun pack = runTool(QM_CPACK_COMMAND, {"--config", config, "-B", dir.string()});
  EXPECT_EQ(pack.exitCode, 0) << pack.out << pack.err;
  std::map<std::string, fs::path> debs;
  // Looks only at the top level of the folder, not into working folders CPack may leave below it.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".deb") {
      const std::string name = e.path().filename().string();
      // Package files are named NAME_VERSION_ARCH.deb, and a package name cannot contain an
      // underscore, so the part before the first one is the name:
      // quillmarsh-tools_VERSION_ARCH.deb gives quillmarsh-tools.
      debs[name.substr(0, name.find('_'))] = e.path();
    }
  return debs;
}

// The game and its tools, as Debian splits them: the game in section games
// with nothing in /usr/bin, the editor, converter and authoring tools in
// section devel, needing the game of the same version.
TEST(DebianPackage, BuildsTheGameAndItsToolsPassesLintianInstallsPlaysAndIsRemoved) {
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian"})
    ASSERT_TRUE(onPath(tool)) << tool << ": make deps-test";
  TempGameDir work;
  const std::map<std::string, fs::path> debs = builtPackages(work.path());
  // Fatal, like the next check, because at() below throws for a name that is not in the map.
  ASSERT_EQ(debs.size(), 2u);
  ASSERT_TRUE(debs.count("quillmarsh") && debs.count("quillmarsh-tools"));
  const fs::path game = debs.at("quillmarsh"), tools = debs.at("quillmarsh-tools");

  EXPECT_EQ(field(game, "Package"), "quillmarsh\n");
  EXPECT_EQ(field(tools, "Package"), "quillmarsh-tools\n");
  EXPECT_EQ(field(game, "Section"), "games\n");
  EXPECT_EQ(field(tools, "Section"), "devel\n");
  for (const fs::path& deb : {game, tools}) {
    EXPECT_EQ(field(deb, "Version"), programVersion() + "\n");
    const std::string depends = field(deb, "Depends");
    for (const char* lib : {"libsdl2-2.0-0", "libpng16-16", "libc6"})
      EXPECT_NE(depends.find(lib), std::string::npos) << depends;
  }
  EXPECT_NE(field(tools, "Depends").find("quillmarsh (= " + programVersion() + ")"), std::string::npos);
  EXPECT_EQ(field(game, "Suggests"), "quillmarsh-tools\n");
  EXPECT_NE(field(game, "Description").find("role-playing game engine"), std::string::npos);
  EXPECT_NE(field(tools, "Description").find("tools to make games"), std::string::npos);
  const ToolRun contents = runTool("dpkg-deb", {"-c", game.string()});
  EXPECT_EQ(contents.out.find("./usr/bin/"), std::string::npos) << contents.out;

  const ToolRun lint = runTool("lintian", {"--fail-on", "error,warning", game.string(), tools.string()});
  EXPECT_EQ(lint.exitCode, 0) << lint.out << lint.err;
  // The exit status covers errors and warnings; requiring empty output also rejects milder remarks
  // that lintian prints.
  EXPECT_EQ(lint.out, "") << "lintian has something to say";

  // Placed here so that the checks of the package files above still run for an ordinary user.
  if (::geteuid() != 0) GTEST_SKIP() << "dpkg installs into a scratch root only as root (CI runs as root)";
  const fs::path root = work.path() / "root";
  makeScratchRoot(root);
  const ToolRun install = dpkg(root, {"-i", game.string(), tools.string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  // The package puts the game into usr/games, unlike the plain install, which uses usr/bin.
  const fs::path player = root / "usr/games/quillmarsh";
  const ToolRun version = runTool(player, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "quillmarsh " + programVersion() + "\n");
  // build.sh's tools lie in one folder, for QUILLMARSH_BIN.
  for (const char* t : {"quillmarsh-art", "quillmarsh-mapgen", "quillmarsh-convert", "quillmarsh-check"})
    EXPECT_TRUE(fs::exists(root / "usr/bin" / t)) << t;
  const std::set<std::string> toolFiles = filesBelow(root / "usr/bin");
  EXPECT_GE(toolFiles.size(), 7u);
  for (const std::string& t : toolFiles) EXPECT_EQ(runTool(root / "usr/bin" / t, {"--version"}).exitCode, 0) << t;
  // Covers usr only, as dpkg's own records lie under var. It is taken after the --version runs, so
  // a difference comes from the walkthrough.
  const auto before = snapshot(root / "usr");
  PlayerRoom room;
  const fs::path dump = room.room.path() / "d.json";
  const ToolRun run = runIn(room, player, walkthroughArgs(dump));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readText(dump), buildTreeWalkthrough());
  EXPECT_EQ(changesBetween(before, snapshot(root / "usr")), "") << "the run wrote into the installed tree";

  // The tools depend on the game, so they are named first.
  const ToolRun remove = dpkg(root, {"-r", "quillmarsh-tools", "quillmarsh"});
  ASSERT_EQ(remove.exitCode, 0) << remove.out << remove.err;
  // dpkg takes the folders it made as well, once they are empty.
  if (fs::exists(root / "usr")) {
    // filesBelow lists files and links, so empty folders left behind do not fail this.
    EXPECT_EQ(filesBelow(root / "usr"), std::set<std::string>{});
  }
  // dpkg-query exits with 1 when it has no record of a package. A removed package with
  // configuration files left would still be listed, so this also shows that none remain.
  // --admindir selects the scratch database instead of the machine's.
  for (const char* package : {"quillmarsh", "quillmarsh-tools"})
    EXPECT_EQ(runTool("dpkg-query", {"--admindir=" + (root / "var/lib/dpkg").string(), "-W", package}).exitCode, 1)
        << package;
}

}  // namespace
}  // namespace qm::test
