// quillmarsh-web into a folder on a small disk mounted privately, which
// fills up on the way.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/disk_faults.h"
#include "support/temp_game.h"
#include "tools/web_tool_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::kPageFiles;
using test::namesIn;
using test::put;
using test::readText;
using test::WebTool;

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

}  // namespace
}  // namespace qm
