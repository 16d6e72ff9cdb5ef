#include "script_check.h"

#include <algorithm>
#include <array>

#include "core/fatal_error.h"
#include "core/printable_text.h"
#include "nearest_keyword.h"
#include "picture_check.h"
#include "script/arguments.h"
#include "script/command_support.h"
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

std::string inQuotes(std::string_view s) { return "\"" + printableName(s) + "\""; }

class ScriptChecker {
 public:
  ScriptChecker(const std::filesystem::path& gameDir, const std::string& fileName)
      : game_(gameDir), file_("script\\" + fileName) {
    // Only the main script runs from the main loop; any other file runs as a switched script.
    switched_ = !equalsIgnoringCase(fileName, game_.g().mainScriptName);
    // A switched script works on the character its caller chose.
    if (switched_) currentActor_ = 1;
  }

  std::vector<Finding> run() {
    try {
      bytes_ = files().readAll(file_, kScriptFileLimit);
    } catch (const FatalError& e) {
      add(1, Severity::Error, e.what());
      return findings_;
    }
    return run(std::move(bytes_));
  }

  std::vector<Finding> run(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    if (std::find(bytes_.begin(), bytes_.end(), '\n') != bytes_.end() &&
        std::find(bytes_.begin(), bytes_.end(), '\r') == bytes_.end())
      add(1, Severity::Warning,
          "the lines end in LF alone: the engine reads the whole file as one line up to its first comma; "
          "save it with CR LF line ends");
    if (atEndOfScript(bytes_, 0)) {
      add(1, Severity::Error, "the file is empty: running it ends the game (input past end of file)");
      return findings_;
    }
    std::string line;
    while (readLine(line)) {
      lowerCaseInPlace(line);
      checkLine(line);
    }
    for (size_t opened : openBlocks_)
      add(opened, Severity::Warning,
          "the block opened here is still open at the end of the file; blockDepth carries it into later runs");
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings_;
  }

 private:
  const GameFiles& files() { return game_.g().platform->files(); }
  // The next script line as the engine cuts it; false at the end of the file.
  bool readLine(std::string& out) { return readField(bytes_, position_, out, lineStart_); }
  // Counted on from the last line asked for: a count from the start for every line took minutes on a large file.
  size_t lineNow() { return lineNumberFrom(bytes_, lineStart_, countedTo_, countedLine_); }
  bool endedByComma() const { return position_ > 0 && bytes_[position_ - 1] == ','; }

  void add(size_t line, Severity severity, std::string message) {
    findings_.push_back({file_, line, severity, std::move(message)});
  }
  void warn(std::string message) { add(lineNow(), Severity::Warning, std::move(message)); }

  void checkLine(const std::string& line) {
    const std::string_view keyword = keywordOf(line);
    switch (classifyLine(line)) {
      case LineKind::Comment:
        return;
      case LineKind::IfLine:
        openBlocks_.push_back(lineNow());
        if (!isKnown(keyword, conditionKeywords())) {
          warn("unknown condition " + inQuotes(keyword) + " (did you mean " +
               inQuotes(nearestKeyword(keyword, conditionKeywords())) + "?); the block is always skipped");
          return;
        }
        for (const std::string& problem : parseCondition(line).problems) warn(problem);
        return;
      case LineKind::EndLine:
        if (openBlocks_.empty()) {
          warn(lastClosed_ == 0 ? std::string("end-line without an open block; blockDepth goes below 0")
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
      warn("closetextbox outside a text box; the line is ignored");
    } else if (!isKnown(keyword, commandKeywords())) {
      warn("unknown command " + inQuotes(keyword) + " (did you mean " +
           inQuotes(nearestKeyword(keyword, commandKeywords())) + "?)");
    } else {
      checkCommand(parseCommand(line));
    }
  }

  // What applying the command would tell, as far as the script itself
  // decides it: the chosen character and its clip steps are followed line
  // by line, as a run that carried out every line would set them.
  void checkCommand(const ParsedLine& p) {
    const std::string_view keyword = commandKeyword(p);
    if (commandNeedsCharacter(p) && (currentActor_ < 1 || currentActor_ > kActorSlots)) {
      warn(noCharacterText(keyword));
      return;
    }
    for (const std::string& problem : p.problems) warn(problem);
    if (!p.usable) return;
    if (keyword == "setcharacter") {
      currentActor_ = p.numbers[0];
    } else if (keyword == "setframe") {
      int& steps = clipSteps_[static_cast<size_t>(currentActor_ - 1)];
      if (steps > 99)
        warn(outsideRangeText(keyword, "clip step", steps, 0, 99));
      else
        ++steps;
    } else if (keyword == "clearframebuffer") {
      clipSteps_[static_cast<size_t>(currentActor_ - 1)] = 0;
    } else if (keyword == "switchscript") {
      if (switched_)
        warn(kSwitchInsideSwitchedText);
      else
        checkOpened(keyword, scriptFileName(p.text));
    } else if (keyword == "displayimage") {
      checkOpened(keyword, pictureName(p.text));
      checkShownPicture(pictureName(p.text));
    }
  }

  // The lines the engine's "textbox" takes, read the same way.
  void checkTextBox() {
    const size_t opened = lineNow();
    size_t count = 0;
    std::string text;
    for (;;) {
      if (!readLine(text)) {
        add(opened, Severity::Error,
            "textbox without closetextbox: its text runs to the end of the file and the game ends there "
            "(input past end of file)");
        return;
      }
      if (equalsIgnoringCase(text, "closetextbox")) return;
      if (++count == kTextBoxLines + 1)
        warn("the textbox opened on line " + std::to_string(opened) +
             " has more than 24 text lines; this line and those after it are left out");
      if (endedByComma())
        warn("an unquoted comma splits this text line in two; write the line in double quotes to keep the comma");
    }
  }

  void checkOpened(std::string_view keyword, const std::string& gameName) {
    try {
      requireNameInsideGame(gameName);
    } catch (const FatalError&) {
      add(lineNow(), Severity::Error,
          std::string(keyword) + ": " + printableName(gameName) + " would leave the game folder; the game ends here");
      return;
    }
    if (!files().exists(gameName))
      add(lineNow(), Severity::Error,
          std::string(keyword) + ": " + printableName(gameName) + " is not in the game folder; the game ends here");
  }

  // A picture that is there but will not be shown as it was made.
  void checkShownPicture(const std::string& gameName) {
    if (std::optional<PictureProblem> problem = pictureProblem(files(), gameName, PictureUse::Shown))
      add(lineNow(), problem->severity, "displayimage: " + printableName(gameName) + ": " + problem->message);
  }

  static bool isKnown(std::string_view keyword, const std::vector<std::string_view>& keywords) {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
  }

  ToolGame game_;
  std::string file_;
  bool switched_ = false;
  std::vector<uint8_t> bytes_;
  size_t position_ = 0, lineStart_ = 0;
  size_t countedTo_ = 0, countedLine_ = 1;
  int16_t currentActor_ = 0;
  std::array<int, kActorSlots> clipSteps_{};  // setframe lines per character since its last clearframebuffer
  std::vector<Finding> findings_;
  std::vector<size_t> openBlocks_;  // lines of the if-lines not yet closed
  size_t lastClosed_ = 0;
};

}  // namespace

std::vector<Finding> checkScriptFile(const std::filesystem::path& gameDir, const std::string& fileName) {
  return ScriptChecker(gameDir, fileName).run();
}

std::vector<Finding> checkScriptText(const std::filesystem::path& gameDir, const std::string& fileName,
                                     std::vector<uint8_t> bytes) {
  return ScriptChecker(gameDir, fileName).run(std::move(bytes));
}

}  // namespace qm::tools
