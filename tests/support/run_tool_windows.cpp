/*
 * Starts the program from an argument list that begins with its own path, directs its output and
 * errors into separate scratch files, and reads them back after it ends.
 */
#include "support/run_tool.h"

#include <windows.h>

#include "support/child_process.h"
#include "support/temp_game.h"
#include "support/windows_process.h"

namespace qm::test {

ToolRun runTool(const std::filesystem::path& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env, const std::filesystem::path& cwd) {
  TempGameDir scratch;
  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  ToolRun run;
  const StartedProcess started = startWindowsProcess(argv, env, scratch.path() / "out", scratch.path() / "err", cwd);
  // The wait has no time limit, and a missing exit code becomes -1.
  run.exitCode = waitForWindowsProcess(started.process, INFINITE).value_or(-1);
  ::CloseHandle(started.process);
  run.out = readText(scratch.path() / "out");
  run.err = readText(scratch.path() / "err");
  return run;
}

}  // namespace qm::test
