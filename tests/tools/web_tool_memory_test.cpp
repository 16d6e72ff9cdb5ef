// quillmarsh-web on a game larger than it may hold in memory, measured by
// the children's peak the system keeps.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/temp_game.h"
#include "tools/web_tool_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::WebTool;
using test::writeText;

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

}  // namespace
}  // namespace qm
