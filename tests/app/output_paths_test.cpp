// The paths a run writes to (--dump-state, --screenshot, --record): checked
// before the run starts.
#include <gtest/gtest.h>

#include "app/output_paths_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::OutputPaths;

TEST_F(OutputPaths, EmptyNameIsAUsageError) {
  for (const char* option : {"--dump-state", "--screenshot", "--record"}) {
    std::vector<std::string> args = {option, ""};
    // The extra dump is a probe: a run that started would leave d.json behind. For --dump-state
    // the empty name takes the dump's own place, so there the exit code and the message carry the
    // test.
    if (std::string(option) != "--dump-state") args.insert(args.end(), {"--dump-state", out("d.json")});
    const test::ProgramResult r = run(args);
    EXPECT_EQ(r.exitCode, 2) << option << "\n" << r.output;
    EXPECT_NE(r.output.find(std::string(option) + ": the file name is empty"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(work.real("d.json"))) << option << ": the run started";
  }
}

}  // namespace
}  // namespace qm
