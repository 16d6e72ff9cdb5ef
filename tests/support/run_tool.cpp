#include "support/run_tool.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temp_game.h"

namespace qm::test {

namespace {

std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ToolRun runTool(const std::filesystem::path& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env, const std::filesystem::path& cwd) {
  TempGameDir scratch;
  std::string command = cwd.empty() ? "" : "cd " + shellQuoted(cwd.string()) + " && ";
  for (const auto& [name, value] : env) command += name + "=" + shellQuoted(value) + " ";
  command += shellQuoted(program.string());
  for (const std::string& a : args) command += " " + shellQuoted(a);
  command +=
      " >" + shellQuoted((scratch.path() / "out").string()) + " 2>" + shellQuoted((scratch.path() / "err").string());
  const int status = std::system(command.c_str());
  ToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = slurp(scratch.path() / "out");
  run.err = slurp(scratch.path() / "err");
  return run;
}

// build.sh finds the tools on PATH: here, those of this build.
std::map<std::string, std::string> buildToolsOnPath() {
  const std::filesystem::path bin = QM_BINARY_DIR;
  std::string path;
  for (const std::filesystem::path& dir : {bin, bin / "tools/art", bin / "tools/mapgen", bin / "tools/check",
                                           bin / "tools/map", bin / "tools/bmp", bin / "tools/test"})
    path += dir.string() + ":";
  // As the demo's regeneration does, the converter runs without leak checks in sanitizer builds.
  return {{"PATH", path + std::getenv("PATH")}, {"ASAN_OPTIONS", "detect_leaks=0"}};
}

}  // namespace qm::test
