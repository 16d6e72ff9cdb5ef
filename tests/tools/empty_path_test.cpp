// An empty file or folder name on the command line of any program or tool
// is a usage error that says so, never the working directory.
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Runs every row in turn and asks three things of each: the exit code of a usage error, the
// message that names the cause, and an untouched working folder.
TEST(EmptyPath, IsAUsageErrorInEveryProgramAndToolAndWritesNothing) {
  // The working directory of every run. Relative names in the rows, such as "out.dat" or "page",
  // would be created here, where the last check finds them.
  TempGameDir work;
  const fs::path bin = QM_BINARY_DIR;
  const std::string game = std::string(QM_SOURCE_DIR) + "/game";
  const std::string art = std::string(QM_SOURCE_DIR) + "/art/icon.art";
  const std::string map = std::string(QM_SOURCE_DIR) + "/maps-src/world.map";
  const std::string picture = game + "/tiles/title.bmp";
  // Each row holds exactly one empty argument, placed once per option or position that takes a
  // name. A new option that takes a file or folder name needs a row of its own.
  const std::vector<std::pair<fs::path, std::vector<std::string>>> cases = {
      {bin / "quillmarsh", {"--headless", "--frames", "1", "--screenshot-dir", ""}},
      {bin / "quillmarsh", {"--headless", "--frames", "1", "--game-dir", ""}},
      {bin / "quillmarsh", {"--headless", "--frames", "1", ""}},
      {bin / "quillmarsh", {"--headless", "--frames", "1", "--keys", ""}},
      {bin / "quillmarsh", {"--headless", "--frames", "1", "--trace", ""}},
      {bin / "quillmarsh-editor", {"--headless", "--frames", "1", "--game-dir", game, "--dump-state", ""}},
      {bin / "quillmarsh-convert", {"--headless", "--game-dir", ""}},
      {bin / "tools/art/quillmarsh-art", {"", art}},
      {bin / "tools/art/quillmarsh-art", {".", ""}},
      {bin / "tools/mapgen/quillmarsh-mapgen", {"", "out.dat"}},
      {bin / "tools/mapgen/quillmarsh-mapgen", {map, ""}},
      {bin / "tools/map/quillmarsh-map", {"export", "--game-dir", game, ""}},
      {bin / "tools/map/quillmarsh-map", {"export", "--game-dir", "", "out.tmx"}},
      {bin / "tools/map/quillmarsh-map", {"--game-dir", "", "import", "in.tmx"}},
      {bin / "tools/map/quillmarsh-map", {"import", "--game-dir", game, ""}},
      {bin / "tools/new/quillmarsh-new", {""}},
      {bin / "tools/check/quillmarsh-check", {"--game-dir", ""}},
      {bin / "tools/check/quillmarsh-check", {"--game-dir", game, ""}},
      {bin / "tools/web/quillmarsh-web", {"", "page"}},
      {bin / "tools/web/quillmarsh-web", {game, ""}},
      {bin / "tools/web/quillmarsh-web", {game, "page", "--engine", ""}},
      {bin / "tools/web/quillmarsh-web", {game, "--zip", ""}},
      {bin / "tools/bench/quillmarsh-bench", {"--quick", "--game-dir", ""}},
      {bin / "tools/bmp/quillmarsh-bmp", {"", "out.bmp"}},
      {bin / "tools/bmp/quillmarsh-bmp", {picture, ""}},
      {bin / "tools/bmp/quillmarsh-bmp", {picture, "out.bmp", "--palette", ""}},
      {bin / "tools/test/quillmarsh-test", {""}},
  };
  for (const auto& [program, args] : cases) {
    // Builds without the benchmarks (the sanitizer build) have no quillmarsh-bench.
    if (!QM_BENCH_BUILT && program.filename() == "quillmarsh-bench") continue;
    // The quotes make the empty argument visible in a failure message, where it appears as ''.
    std::string shown = program.filename().string();
    for (const std::string& a : args) shown += " '" + a + "'";
    SCOPED_TRACE(shown);
    // Under AddressSanitizer a leak report at exit would change the exit code and add text to
    // standard error, hiding the result that is tested; the setting turns it off.
    const ToolRun r = runTool(program, args, {{"ASAN_OPTIONS", "detect_leaks=0"}}, work.path());
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(": the file name is empty"), std::string::npos) << r.err;
    // All rows share the folder, so a file left behind by one run fails the rows after it too; the
    // first failing trace names the culprit.
    EXPECT_EQ(regularFilesBelow(work.path()), std::set<std::string>{});
  }
}

}  // namespace
}  // namespace qm::test
