// The trace file: created or emptied, written in lines, refused where
// opening it would hold the game up, and stopped, saying so at once, at its
// size limit or at a failed write.
#include "files/trace_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/trace_reports.h"
#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::Reports;
using test::writeText;

TEST(TraceOutput, EmptiesTheFileAndWritesEachLineWithItsEnd) {
  test::TempGameDir dir;
  const fs::path path = dir.path() / "trace.txt";
  writeText(path, "an older trace\n");
  {
    // The report function points back at reports, so reports is declared first and outlives the
    // trace.
    Reports reports;
    TraceOutput out(path.string(), 1 << 20, reports.report());
    out.line("first");
    out.line("second");
    EXPECT_EQ(readText(path), "") << "kept until a flush";
    out.flush();
    EXPECT_EQ(readText(path), "first\nsecond\n");
    // Not flushed by hand: it reaches the file when the block ends and the trace is destroyed.
    out.line("third");
  }
  EXPECT_EQ(readText(path), "first\nsecond\nthird\n");
}

TEST(TraceOutput, ALinkTheUserNamesLeadsToWhatItNames) {
  QM_LINUX_ONLY("links the test makes");
  test::TempGameDir dir;
  const fs::path target = dir.path() / "kept-elsewhere.txt";
  // The target does not exist yet, so opening the trace has to create it through the link.
  fs::create_symlink(target, dir.path() / "trace.txt");
  {
    Reports reports;
    TraceOutput out((dir.path() / "trace.txt").string(), 1 << 20, reports.report());
    out.line("through the link");
  }
  EXPECT_EQ(readText(target), "through the link\n");
  // The link is still there: the trace was not written to a new file put in its place.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "trace.txt"));
}

TEST(TraceOutput, AFailedWriteIsToldAtOnceAndLaterLinesDropped) {
  QM_LINUX_ONLY("/dev/full, a device that is always full");
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Reports reports;
  TraceOutput out("/dev/full", 1 << 20, reports.report());
  // /dev/full can be opened, but writes to it fail with "No space left on device". The line is
  // only kept at first, so the failure comes out at the flush.
  out.line("lost");
  out.flush();
  ASSERT_EQ(reports.said.size(), 1u);
  EXPECT_EQ(reports.said[0],
            "cannot write the trace (/dev/full): No space left on device: tracing stops, the game goes on");
  EXPECT_TRUE(out.failed());
  // After a failure the trace stays stopped, and neither this line nor its flush adds a second
  // report.
  out.line("also lost");
  out.flush();
  EXPECT_EQ(reports.said.size(), 1u);
}

TEST(TraceOutput, StopsAtItsLimitWithALineSayingSo) {
  test::TempGameDir dir;
  const fs::path path = dir.path() / "trace.txt";
  const std::string note = "# trace stopped: it reached its limit of 1024 bytes (--trace-limit)\n";
  const std::string line(99, 'x');  // 100 bytes with its end
  Reports reports;
  {
    TraceOutput out(path.string(), 1024, reports.report());
    // 50 lines of 100 bytes are 5000, well past the limit, so most of these calls come after the
    // trace has stopped.
    for (int i = 0; i < 50; ++i) out.line(line);
    EXPECT_EQ(reports.said.size(), 1u) << "told at once";
  }
  const std::string text = readText(path);
  // Whole lines only, as many as leave room for the note within the limit.
  const size_t kept = (1024 - note.size()) / 100;
  // The note is 68 bytes long, which leaves 956 and so 9 lines: 900 + 68 = 968 bytes. A tenth line
  // would make 1068.
  std::string expected;
  for (size_t i = 0; i < kept; ++i) expected += line + "\n";
  EXPECT_EQ(text, expected + note);
  EXPECT_LE(text.size(), 1024u);
  // Still one report after the trace is closed: neither the dropped lines nor the end repeats it.
  ASSERT_EQ(reports.said.size(), 1u);
  EXPECT_EQ(reports.said[0], "the trace (" + path.string() +
                                 ") reached its limit of 1024 bytes (--trace-limit): tracing stops, the game goes on");
}

TEST(TraceOutput, AMissingFolderIsNamed) {
  try {
    // A file that cannot be opened throws from the constructor; the report function is for trouble
    // after that.
    TraceOutput out("/nonexistent-folder/trace.txt", 1 << 20, [](const std::string&) {});
    ADD_FAILURE() << "opened";
  } catch (const std::runtime_error& e) {
    // Only the path is looked for, since the system's own wording of the reason may differ.
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/trace.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qm
