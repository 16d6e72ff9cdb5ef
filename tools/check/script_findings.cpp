/*
 * Gets the bytes of one script, given or read from the folder, runs both the line check and the
 * trap check on those same bytes, and merges the two lists by line number.
 */
#include "script_findings.h"

#include <algorithm>

#include "core/fatal_error.h"
#include "script/script_runner.h"
#include "script_check.h"
#include "script_traps.h"

namespace qm::tools {

namespace {

SwitchedScriptReader switchedScriptReader(const GameFiles& files) {
  // Holds `files` by reference, so the returned reader must not outlive it.
  return [&files](const std::string& name) -> std::optional<std::vector<ScriptLine>> {
    try {
      return readScriptLines(files.readAll("script\\" + name, kScriptFileLimit));
    } catch (const FatalError&) {
      return std::nullopt;  // a missing file is reported where it is named
    }
  };
}

}  // namespace

std::vector<Finding> scriptFindings(const GameFiles& files, const std::string& fileName,
                                    std::optional<std::vector<uint8_t>> text) {
  const std::string name = "script\\" + fileName;
  if (!text) {
    try {
      text = files.readAll(name, kScriptFileLimit);
    } catch (const FatalError&) {
      return checkScriptFile(files.root(), fileName);  // which tells why it cannot be read
    }
  }
  std::vector<Finding> findings = checkScriptText(files.root(), fileName, *text);
  const std::vector<Finding> traps = checkScriptTraps(name, *text, switchedScriptReader(files));
  findings.insert(findings.end(), traps.begin(), traps.end());
  // The sort is stable, so on one line the findings of checkScriptText stay ahead of the traps.
  std::stable_sort(findings.begin(), findings.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
  return findings;
}

}  // namespace qm::tools
