#pragma once
// Runs a program as a separate process and keeps its standard output and
// standard error apart (child_process.h merges them).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qm::test {

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `program args...` with extra environment settings, in `cwd` when one
// is given; no shell quoting is needed by the caller.
// The environment under which build.sh finds this build's programs and tools on PATH.
std::map<std::string, std::string> buildToolsOnPath();

ToolRun runTool(const std::filesystem::path& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {}, const std::filesystem::path& cwd = {});

}  // namespace qm::test
