// The version every program prints is the one project(VERSION) states.
#include "core/program_version.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/child_process.h"

namespace qm {
namespace {

TEST(ProgramVersion, IsTheVersionTheTopCMakeListsStates) {
  const std::string lists = test::readText(std::filesystem::path(QM_SOURCE_DIR) / "CMakeLists.txt");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(lists, found, std::regex(R"(project\(quillmarsh VERSION ([0-9.]+))")));
  EXPECT_EQ(programVersion(), found[1].str());
}

}  // namespace
}  // namespace qm
