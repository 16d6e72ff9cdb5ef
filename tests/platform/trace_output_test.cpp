// The trace file: created or emptied, written in lines, and refused where
// opening it would hold the game up.
#include "platform/trace_output.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeText;

TEST(TraceOutput, EmptiesTheFileAndWritesEachLineWithItsEnd) {
  test::TempGameDir dir;
  const fs::path path = dir.path() / "trace.txt";
  writeText(path, "an older trace\n");
  {
    // The block ends the life of the output before the last check: "third" is never flushed by
    // hand and reaches the file when out is destroyed.
    TraceOutput out(path.string());
    out.line("first");
    out.line("second");
    // The older trace is already gone, so opening has emptied the file, while both new lines are
    // still held back.
    EXPECT_EQ(readText(path), "") << "kept until a flush";
    out.flush();
    EXPECT_EQ(readText(path), "first\nsecond\n");
    out.line("third");
  }
  EXPECT_EQ(readText(path), "first\nsecond\nthird\n");
}

TEST(TraceOutput, ALinkTheUserNamesLeadsToWhatItNames) {
  test::TempGameDir dir;
  const fs::path target = dir.path() / "kept-elsewhere.txt";
  // The target does not exist yet. Opening the link has to create it and leave the link itself in
  // place.
  fs::create_symlink(target, dir.path() / "trace.txt");
  {
    TraceOutput out((dir.path() / "trace.txt").string());
    out.line("through the link");
  }
  EXPECT_EQ(readText(target), "through the link\n");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "trace.txt"));
}

TEST(TraceOutput, AFifoWithAReaderIsWrittenInto) {
  test::TempGameDir dir;
  const fs::path fifo = dir.path() / "trace.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader has to be there before TraceOutput opens the other end, or the FIFO is refused.
  // O_NONBLOCK keeps this open from waiting for a writer, which would hang the test.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    TraceOutput out(fifo.string());
    out.line("live");
  }
  char text[16] = {};
  // Four letters and the line end. The rest of text is zero, so it can be compared as a string.
  EXPECT_EQ(::read(reader, text, sizeof text), 5);
  EXPECT_STREQ(text, "live\n");
  ::close(reader);
}

TEST(TraceOutput, AFifoNobodyReadsIsRefusedAtOnce) {
  test::TempGameDir dir;
  const fs::path fifo = dir.path() / "trace.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // An ordinary open for writing would block until somebody reads, and the game would stand still
  // with it.
  EXPECT_THROW(TraceOutput(fifo.string()), std::runtime_error);
}

TEST(TraceOutput, AFailedWriteIsToldOnceAndLaterLinesDropped) {
  // On Linux this device can be opened, but writes to it fail as if the disk were full. The error
  // therefore shows at the flush and not in the constructor.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TraceOutput out("/dev/full");
  out.line("lost");
  out.flush();
  EXPECT_NE(out.failure().find("cannot write the trace file /dev/full"), std::string::npos) << out.failure();
  const std::string first = out.failure();
  out.line("also lost");
  out.flush();
  // The first message is kept as it was: later lines neither replace it nor add to it.
  EXPECT_EQ(out.failure(), first);
}

TEST(TraceOutput, AMissingFolderIsNamed) {
  try {
    TraceOutput out("/nonexistent-folder/trace.txt");
    ADD_FAILURE() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/trace.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qm
