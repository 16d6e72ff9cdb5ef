// The Debian package: built with CPack, checked by lintian, installed into a
// scratch root with dpkg, played from there and removed again.
#include <gtest/gtest.h>

#include <unistd.h>

#include "installed_tree.h"
#include "support/child_process.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// dpkg-deb ends the value with a newline, which stays in the result, so exact comparisons below
// end in "\n". A failed call is recorded, but the test goes on with whatever was printed.
std::string field(const fs::path& deb, const std::string& name) {
  const ToolRun r = runTool("dpkg-deb", {"-f", deb.string(), name});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// An empty dpkg database below `root`, for dpkg --root.
void makeScratchRoot(const fs::path& root) {
  for (const char* d : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
    fs::create_directories(root / d);
  // dpkg reads its list of installed packages from this file; left empty, it means that nothing is
  // installed.
  writeText(root / "var/lib/dpkg/status", "");
}

ToolRun dpkg(const fs::path& root, const std::vector<std::string>& args) {
  // The log goes to /dev/null to keep the host's dpkg log out of it. The scratch database holds
  // none of the libraries the package depends on, so without --force-depends dpkg would refuse to
  // configure it.
  std::vector<std::string> all = {"--root=" + root.string(), "--log=/dev/null", "--force-depends"};
  all.insert(all.end(), args.begin(), args.end());
  return runTool("dpkg", all);
}

TEST(DebianPackage, BuildsPassesLintianInstallsPlaysAndIsRemoved) {
  // A missing tool fails the test instead of skipping it, and the message names the make target to
  // run.
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian"})
    ASSERT_TRUE(onPath(tool)) << tool << ": make deps-test";
  TempGameDir work;
  const std::string config = std::string(QM_BINARY_DIR) + "/CPackConfig.cmake";
  const ToolRun pack = runTool(QM_CPACK_COMMAND, {"--config", config, "-B", work.path().string()});
  ASSERT_EQ(pack.exitCode, 0) << pack.out << pack.err;
  fs::path deb;
  // The package is found by its extension, so the test does not depend on how CPack names the
  // file.
  for (const auto& e : fs::directory_iterator(work.path()))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << pack.out;

  EXPECT_EQ(field(deb, "Package"), "quillmarsh\n");
  EXPECT_EQ(field(deb, "Version"), QM_VERSION "\n");
  EXPECT_EQ(field(deb, "Section"), "games\n");
  const std::string depends = field(deb, "Depends");
  // Searched as substrings, because a dependency may carry a version condition after the library's
  // name.
  for (const char* lib : {"libsdl2-2.0-0", "libpng16-16", "libc6"})
    EXPECT_NE(depends.find(lib), std::string::npos) << depends;
  EXPECT_NE(field(deb, "Description").find("role-playing game engine"), std::string::npos);

  const ToolRun lint = runTool("lintian", {"--fail-on", "error", deb.string()});
  EXPECT_EQ(lint.exitCode, 0) << lint.out << lint.err;
  EXPECT_EQ(lint.out.find("E: "), std::string::npos) << lint.out;

  // Everything above runs for any user; the skip only cuts off the installation.
  if (::geteuid() != 0) GTEST_SKIP() << "dpkg installs into a scratch root only as root (CI runs as root)";
  const fs::path root = work.path() / "root";
  makeScratchRoot(root);
  const ToolRun install = dpkg(root, {"-i", deb.string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  const fs::path game = root / "usr/games/quillmarsh";
  const ToolRun version = runTool(game, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "quillmarsh " QM_VERSION "\n");
  // Taken after installing and before playing, so that any difference found later comes from the
  // run.
  const auto before = snapshot(root / "usr");
  PlayerRoom player;
  const fs::path dump = player.room.path() / "d.json";
  const ToolRun run = runIn(player, game, walkthroughArgs(dump));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readText(dump), buildTreeWalkthrough());
  EXPECT_EQ(changesBetween(before, snapshot(root / "usr")), "") << "the run wrote into the installed tree";

  const ToolRun remove = dpkg(root, {"-r", "quillmarsh"});
  ASSERT_EQ(remove.exitCode, 0) << remove.out << remove.err;
  // dpkg takes the folders it made as well, once they are empty.
  if (fs::exists(root / "usr")) {
    EXPECT_EQ(filesBelow(root / "usr"), std::set<std::string>{});
  }
  // dpkg-query exits with 1 when it knows no such package. A removed package that left
  // configuration files behind would still be listed, with exit code 0.
  EXPECT_EQ(runTool("dpkg-query", {"--admindir=" + (root / "var/lib/dpkg").string(), "-W", "quillmarsh"}).exitCode, 1);
}

}  // namespace
}  // namespace qm::test
