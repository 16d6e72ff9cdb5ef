#include "script_check.h"

#include <algorithm>

#include "core/fatal_error.h"
#include "nearest_keyword.h"
#include "script/arguments.h"
#include "script/commands.h"
#include "script/conditions.h"
#include "script/field_reader.h"
#include "script/line_kind.h"
#include "script/name_check.h"
#include "script/script_problems.h"
#include "script/script_runner.h"
#include "tool_game.h"

namespace qm::tools {

namespace {

constexpr size_t kTextBoxLines = 24;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

class ScriptChecker {
 public:
  ScriptChecker(const std::filesystem::path& gameDir, const std::string& fileName)
      : game_(gameDir), file_("script\\" + fileName) {
    GameState& g = game_.g();
    // Only the main script runs from the main loop; any other file runs as a switched script.
    g.inSwitchedScript = equalsIgnoringCase(fileName, g.mainScriptName) ? 0 : 1;
    g.scriptName = fileName;
    // A switched script works on the character its caller chose.
    if (g.inSwitchedScript == 1) g.currentActor = 1;
    slot_ = &g.scriptFiles[static_cast<size_t>(g.inSwitchedScript)];
    slot_->name = fileName;
    slot_->position = 0;
    slot_->lineStart = 0;
    g.scriptCheck.problem = [this](const std::string&, size_t line, std::string_view what) {
      add(line, Severity::Warning, std::string(what));
    };
    g.scriptCheck.opens = [this](std::string_view keyword, const std::string& name) { checkOpened(keyword, name); };
  }

  std::vector<Finding> run() {
    GameState& g = game_.g();
    try {
      slot_->bytes = g.platform->files().readAll(file_, kScriptFileLimit);
    } catch (const FatalError& e) {
      add(1, Severity::Error, e.what());
      return findings_;
    }
    slot_->open = true;
    const auto& bytes = slot_->bytes;
    if (std::find(bytes.begin(), bytes.end(), '\n') != bytes.end() &&
        std::find(bytes.begin(), bytes.end(), '\r') == bytes.end())
      add(1, Severity::Warning,
          "the lines end in LF alone: the engine reads the whole file as one line up to its first comma; "
          "save it with CR LF line ends");
    if (atEndOfScript(bytes, 0)) {
      add(1, Severity::Error, "the file is empty: running it ends the game (input past end of file)");
      return findings_;
    }
    do {
      std::string line = readScriptLine(g);
      lowerCaseInPlace(line);
      checkLine(line);
    } while (!atEndOfScript(slot_->bytes, slot_->position));
    for (size_t opened : openBlocks_)
      add(opened, Severity::Warning,
          "the block opened here is still open at the end of the file; blockDepth carries it into later runs");
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings_;
  }

 private:
  size_t lineNow() const { return lineNumberAt(slot_->bytes, slot_->lineStart); }
  bool endedByComma() const { return slot_->position > 0 && slot_->bytes[slot_->position - 1] == ','; }

  void add(size_t line, Severity severity, std::string message) {
    findings_.push_back({file_, line, severity, std::move(message)});
  }

  void checkLine(const std::string& line) {
    GameState& g = game_.g();
    const std::string_view keyword = keywordOf(line);
    switch (classifyLine(line)) {
      case LineKind::Comment:
        return;
      case LineKind::IfLine:
        openBlocks_.push_back(lineNow());
        if (!isKnown(keyword, conditionKeywords())) {
          add(lineNow(), Severity::Warning,
              "unknown condition " + inQuotes(keyword) + " (did you mean " +
                  inQuotes(nearestKeyword(keyword, conditionKeywords())) + "?); the block is always skipped");
          return;
        }
        evaluateCondition(g, line);
        return;
      case LineKind::EndLine:
        if (openBlocks_.empty()) {
          add(lineNow(), Severity::Warning,
              lastClosed_ == 0 ? std::string("end-line without an open block; blockDepth goes below 0")
                               : "end-line without an open block: the block opened on line " +
                                     std::to_string(lastClosed_) + " is closed twice; blockDepth goes below 0");
          return;
        }
        lastClosed_ = openBlocks_.back();
        openBlocks_.pop_back();
        return;
      case LineKind::Command:
        break;
    }
    if (keyword == "textbox") {
      checkTextBox();
    } else if (keyword == "closetextbox") {
      add(lineNow(), Severity::Warning, "closetextbox outside a text box; the line is ignored");
    } else if (!isKnown(keyword, commandKeywords())) {
      add(lineNow(), Severity::Warning,
          "unknown command " + inQuotes(keyword) + " (did you mean " +
              inQuotes(nearestKeyword(keyword, commandKeywords())) + "?)");
    } else {
      executeCommand(g, line);
    }
  }

  // The lines the engine's "textbox" takes, read the same way.
  void checkTextBox() {
    const size_t opened = lineNow();
    size_t count = 0;
    for (;;) {
      std::string text;
      try {
        text = readScriptLine(game_.g());
      } catch (const FatalError&) {
        add(opened, Severity::Error,
            "textbox without closetextbox: its text runs to the end of the file and the game ends there "
            "(input past end of file)");
        return;
      }
      if (equalsIgnoringCase(text, "closetextbox")) return;
      if (++count == kTextBoxLines + 1)
        add(lineNow(), Severity::Warning,
            "the textbox opened on line " + std::to_string(opened) +
                " has more than 24 text lines; this line and those after it are left out");
      if (endedByComma())
        add(lineNow(), Severity::Warning,
            "an unquoted comma splits this text line in two; write the line in double quotes to keep the comma");
    }
  }

  void checkOpened(std::string_view keyword, const std::string& gameName) {
    try {
      requireNameInsideGame(gameName);
    } catch (const FatalError&) {
      add(lineNow(), Severity::Error,
          std::string(keyword) + ": " + gameName + " would leave the game folder; the game ends here");
      return;
    }
    if (!game_.g().platform->files().exists(gameName))
      add(lineNow(), Severity::Error,
          std::string(keyword) + ": " + gameName + " is not in the game folder; the game ends here");
  }

  static bool isKnown(std::string_view keyword, const std::vector<std::string_view>& keywords) {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
  }

  ToolGame game_;
  std::string file_;
  ScriptFileSlot* slot_ = nullptr;
  std::vector<Finding> findings_;
  std::vector<size_t> openBlocks_;  // lines of the if-lines not yet closed
  size_t lastClosed_ = 0;
};

}  // namespace

std::vector<Finding> checkScriptFile(const std::filesystem::path& gameDir, const std::string& fileName) {
  return ScriptChecker(gameDir, fileName).run();
}

}  // namespace qm::tools
