// The trace written into a FIFO: at once when it has a reader, refused at
// once when it has none.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/trace_output.h"
#include "files/trace_reports.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::Reports;

TEST(TraceOutput, AFifoWithAReaderIsWrittenInto) {
  test::TempGameDir dir;
  const fs::path fifo = dir.path() / "trace.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    Reports reports;
    TraceOutput out(fifo.string(), 1 << 20, reports.report());
    out.line("live");
  }
  char text[16] = {};
  EXPECT_EQ(::read(reader, text, sizeof text), 5);
  EXPECT_STREQ(text, "live\n");
  ::close(reader);
}

TEST(TraceOutput, AFifoNobodyReadsIsRefusedAtOnce) {
  test::TempGameDir dir;
  const fs::path fifo = dir.path() / "trace.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(TraceOutput(fifo.string(), 1 << 20, [](const std::string&) {}), std::runtime_error);
}

}  // namespace
}  // namespace qm
