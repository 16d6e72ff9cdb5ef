// quillmarsh-check: tells game authors about the script lines the engine
// would silently ignore or stumble over, and the pictures it would not
// show as they were made.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "core/fatal_error.h"
#include "core/lower_case.h"
#include "core/program_version.h"
#include "files/game_files.h"
#include "findings.h"
#include "harness/command_line.h"
#include "lsp_server.h"
#include "picture_check.h"
#include "script_findings.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kProgram = "quillmarsh-check";
constexpr const char* kMainScript = "script\\mainscr.txt";

// Every entry of script\ but folders and the writer's temporary files, by
// its name in the folder: a FIFO or device there is reported, not skipped.
std::vector<std::string> allScripts(const qm::GameFiles& files) {
  // Names are returned relative to the folder, as scriptName leaves them, so main can put
  // "script\" in front of either kind.
  std::vector<std::string> names;
  const fs::path folder = files.resolveExisting("script");
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    // The error_code form does not throw: an entry whose type cannot be read counts as no folder
    // and stays in the list to be reported.
    if (!entry.is_directory(ec) && !qm::isWriterTemporary(name)) names.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the findings in the same order from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// "mainscr.txt", "script\mainscr.txt" and "script/mainscr.txt" name the same file.
std::string scriptName(std::string arg) {
  // The lower-cased copy serves only the comparison, so "Script/Intro.txt" becomes "Intro.txt"
  // with its own capitals. Both prefixes are seven characters long.
  const std::string lower = qm::lowerCased(arg);
  if (lower.starts_with("script\\") || lower.starts_with("script/")) arg = arg.substr(7);
  return arg;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Checks the game's script files as the engine reads them, and the pictures it shows", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + qm::programVersion());
  std::string gameDir = ".";
  std::string format = "text";
  std::vector<std::string> scripts;
  bool languageServer = false;
  app.add_option("--game-dir", gameDir, "the game folder")->check(qm::pathName())->type_name("DIR");
  app.add_option("--format", format, "text (compiler-style lines) or json")->check(CLI::IsMember({"text", "json"}));
  app.add_option("SCRIPT", scripts, "script files below script\\ (default: all of them)")->check(qm::pathName());
  app.add_flag("--lsp", languageServer,
               "serve the script language to an editor on standard input and output (Language Server Protocol)");
  if (std::optional<int> code = qm::parseCommandLine(app, argc, argv)) return *code;
  // The server gets only the two streams, so it starts before the game folder is looked at, and
  // the other options have no effect on it.
  if (languageServer) return qm::tools::serveLanguage(std::cin, std::cout);

  std::error_code ec;
  if (!fs::is_directory(qm::pathFromUtf8(gameDir), ec)) {
    std::cerr << kProgram << ": game folder not found: " << gameDir << "\n";
    return 2;
  }
  const qm::GameFiles files(qm::pathFromUtf8(gameDir));
  // Must be taken before allScripts fills the list; the checks for the main script and the fixed
  // pictures depend on it further down.
  const bool wholeFolder = scripts.empty();
  try {
    if (wholeFolder) scripts = allScripts(files);
    // All names are resolved before the first script is checked, so one mistyped name ends the run
    // with 2 and no partial report. The call matters for its exception; its result is dropped.
    for (std::string& s : scripts) {
      s = scriptName(s);
      files.resolveExisting("script\\" + s);
    }
  } catch (const qm::FatalError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 2;
  }

  std::vector<qm::tools::Finding> findings;
  std::vector<std::string> checked;
  if (wholeFolder && !files.exists(kMainScript))
    findings.push_back({kMainScript, 1, qm::tools::Severity::Error,
                        "the main script is missing: the game ends at its first script pass"});
  for (const std::string& s : scripts) {
    const std::vector<qm::tools::Finding> more = qm::tools::scriptFindings(files, s);
    findings.insert(findings.end(), more.begin(), more.end());
    // Scripts without findings are listed too, which lets the JSON output tell a checked script
    // from one left out.
    checked.push_back("script\\" + s);
  }
  if (wholeFolder) {
    const std::vector<qm::tools::Finding> pictures = qm::tools::fixedPictureFindings(files);
    findings.insert(findings.end(), pictures.begin(), pictures.end());
  }
  if (format == "json")
    qm::tools::printJson(std::cout, checked, findings);
  else
    qm::tools::printCompilerStyle(std::cout, findings);
  // 2 is kept for runs that could not start checking, such as a missing game folder; 1 means the
  // check ran and found faults.
  return qm::tools::anyFault(findings) ? 1 : 0;
}
