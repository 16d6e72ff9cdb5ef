/*
 * Runs Neovim without a screen on a scratch copy of the game folder and gathers what its client
 * script wrote. Paths pass to that script through environment variables, and the result combines
 * the exit code, the received text, the error output and a comparison of the game script before
 * and after.
 */
#include "support/neovim_client.h"

#include <cstdlib>

#include "support/child_process.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {

namespace fs = std::filesystem;

NeovimSession runNeovimClient(const fs::path& setupLua, const fs::path& checker, const fs::path& binDir) {
  TempGameDir scratch;
  const fs::path game = scratch.path() / "game";
  fs::copy(fs::path(QM_SOURCE_DIR) / "game", game, fs::copy_options::recursive);
  const fs::path script = game / "script" / "mainscr.txt";
  const std::string onDisk = readText(script);
  const fs::path out = scratch.path() / "received.txt";
  // Home and the XDG folders all point into the scratch folder, which keeps the user's own Neovim
  // files out of the run.
  const std::string home = (scratch.path() / "home").string();
  std::map<std::string, std::string> env = {{"QM_LSP_OUT", out.string()},   {"QM_NVIM_SETUP", setupLua.string()},
                                            {"QM_SCRIPT", script.string()}, {"HOME", home},
                                            {"XDG_CONFIG_HOME", home},      {"XDG_DATA_HOME", home},
                                            {"XDG_STATE_HOME", home},       {"XDG_CACHE_HOME", home}};
  if (!checker.empty()) env["QM_CHECK"] = checker.string();
  // Put in front of the existing PATH, so programs in binDir are found first.
  if (!binDir.empty()) env["PATH"] = binDir.string() + ":" + std::getenv("PATH");
  const fs::path client = fs::path(QM_SOURCE_DIR) / "tests/tools/neovim_lsp_client.lua";
  // The timeout program ends Neovim after 30 seconds, so a hanging session cannot block the test.
  const ToolRun run =
      runTool("timeout", {"30", "nvim", "--headless", "--clean", "-u", client.string()}, env, scratch.path());
  return {run.exitCode, readText(out), run.err, readText(script) == onDisk};
}

}  // namespace qm::test
