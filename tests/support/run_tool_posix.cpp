/*
 * Builds one shell line from the folder, settings, program and arguments, sends each output stream
 * to its own scratch file, and reads both back once the shell returns.
 */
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
  // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped one and
  // reopens: it's becomes 'it'\''s'.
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
  // Only the value is quoted: the shell would not take a quoted name as an assignment.
  for (const auto& [name, value] : env) command += name + "=" + shellQuoted(value) + " ";
  command += shellQuoted(program.string());
  for (const std::string& a : args) command += " " + shellQuoted(a);
  command +=
      " >" + shellQuoted((scratch.path() / "out").string()) + " 2>" + shellQuoted((scratch.path() / "err").string());
  const int status = std::system(command.c_str());
  ToolRun run;
  // A shell ended by a signal has no exit status and gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = slurp(scratch.path() / "out");
  run.err = slurp(scratch.path() / "err");
  return run;
}

}  // namespace qm::test
