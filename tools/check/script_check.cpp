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
// Single-letter edits that still count as a misspelling of a keyword.
constexpr size_t kNearMiss = 2;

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
      takeLine(line);
    }
    tellCommaCut();
    for (size_t opened : openBlocks_)
      add(opened, Severity::Warning,
          "the block opened here is still open at the end of the file; blockDepth carries it into later runs");
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings_;
  }

 private:
  const GameFiles& files() { return game_.g().run.platform->files(); }
  // The next script line as the engine cuts it; false at the end of the file.
  bool readLine(std::string& out) { return readField(bytes_, position_, out, lineStart_); }
  // Line ends are counted on from the last line asked for, not from the top.
  size_t lineNow() { return lineNumberFrom(bytes_, lineStart_, linesCountedTo_, lineAtCounted_); }
  bool endedByComma() const { return position_ > 0 && bytes_[position_ - 1] == ','; }

  void add(size_t line, Severity severity, std::string message) {
    findings_.push_back({file_, line, severity, std::move(message)});
  }
  void warn(std::string message) { add(lineNow(), Severity::Warning, std::move(message)); }

  // A line cut short by an unquoted comma: what follows the comma is read
  // as lines of their own, which is told once, at the comma.
  struct CommaCut {
    size_t line = 0;
    std::string head;                 // the line before the first comma
    std::vector<std::string> pieces;  // what follows it, when it is no line of the language
  };

  // A piece after a comma that the author cannot have meant as a line of its
  // own: anything after a comment, and what is no known command after any other line.
  bool isCommaPiece(const std::string& piece) const {
    if (classifyLine(comma_.head) == LineKind::Comment) return classifyLine(piece) != LineKind::Comment;
    return isUnknownCommand(piece);
  }

  static bool isUnknownCommand(const std::string& line) {
    const std::string_view keyword = keywordOf(line);
    return classifyLine(line) == LineKind::Command && keyword != "closetextbox" &&
           !isKnown(keyword, commandKeywords());
  }

  static std::string quotedList(const std::vector<std::string>& items) {
    std::string list;
    for (size_t i = 0; i < items.size(); ++i)
      list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + inQuotes(items[i]);
    return list;
  }

  // Checks a line, following the pieces a comma cuts it into.
  void takeLine(const std::string& line) {
    const size_t lineNumber = lineNow(), readTo = position_;
    const bool cutByComma = endedByComma();
    const bool piece = !comma_.head.empty() && isCommaPiece(line);
    if (piece)
      comma_.pieces.push_back(line);
    else
      tellCommaCut();
    if (!(piece && isUnknownCommand(line))) checkLine(line);
    // A text box has read the lines after it itself: the next line starts afresh.
    if (!cutByComma || position_ != readTo) {
      tellCommaCut();
    } else if (comma_.head.empty()) {
      comma_ = {lineNumber, line, {}};
    }
  }

  // What the engine does with the pieces after the comma.
  static std::string piecesText(const std::vector<std::string>& pieces) {
    const bool one = pieces.size() == 1;
    std::vector<std::string> carriedOut;
    for (const std::string& piece : pieces)
      if (!isUnknownCommand(piece)) carriedOut.push_back(piece);
    const std::string text =
        "the engine reads " + quotedList(pieces) + (one ? " as a line of its own" : " as lines of their own");
    if (carriedOut.empty())
      return text + (one ? ", which is no command and is ignored" : ", which are no commands and are ignored");
    if (carriedOut.size() == pieces.size()) return text + (one ? " and carries it out" : " and carries them out");
    return text + " and carries out " + quotedList(carriedOut);
  }

  void tellCommaCut() {
    const CommaCut cut = std::move(comma_);
    comma_ = {};
    if (cut.pieces.empty()) return;
    if (classifyLine(cut.head) == LineKind::Comment) {
      add(cut.line, Severity::Warning,
          "an unquoted comma ends this rem line: " + piecesText(cut.pieces) + "; take the comma out of the comment");
      return;
    }
    const std::string_view keyword = keywordOf(cut.head);
    std::string hint = "; take the comma out";
    if (keyword == "ifplayerenters")
      hint = "; ifplayerenters separates its numbers with \";\" and \":\" (ifplayerenters 10;20:15;25)";
    else if (keyword == "settile")
      hint = "; settile separates its numbers with \";\" (settile (12;30;1;57))";
    add(cut.line, Severity::Warning,
        "an unquoted comma cuts " + inQuotes(cut.head) + " short: " + piecesText(cut.pieces) + hint);
  }

  // "did you mean" only for a near miss: a word far from every keyword is no misspelling.
  static std::string suggestion(std::string_view word, const std::vector<std::string_view>& keywords) {
    const std::string_view nearest = nearestKeyword(word, keywords);
    if (editDistance(word, nearest) > kNearMiss) return "";
    return " (did you mean " + inQuotes(nearest) + "?)";
  }

  void checkLine(const std::string& line) {
    const std::string_view keyword = keywordOf(line);
    switch (classifyLine(line)) {
      case LineKind::Comment:
        return;
      case LineKind::IfLine:
        openBlocks_.push_back(lineNow());
        if (!isKnown(keyword, conditionKeywords())) {
          warn("unknown condition " + inQuotes(keyword) + suggestion(keyword, conditionKeywords()) +
               "; the block is always skipped");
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
      warn("unknown command " + inQuotes(keyword) + suggestion(keyword, commandKeywords()) + "; the line is ignored");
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
    // Kept because lineNow moves on with every text line read.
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
      // Compared without regard to case, as text lines are not lower-cased here; the others go
      // unclassified, so an if-line inside a box opens no block.
      if (equalsIgnoringCase(text, "closetextbox")) return;
      // Equality rather than greater-than gives one warning per box, at the 25th text line.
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
  size_t linesCountedTo_ = 0, lineAtCounted_ = 1;
  int16_t currentActor_ = 0;
  std::array<int, kActorSlots> clipSteps_{};  // setframe lines per character since its last clearframebuffer
  std::vector<Finding> findings_;
  std::vector<size_t> openBlocks_;  // lines of the if-lines not yet closed
  CommaCut comma_;
  size_t lastClosed_ = 0;
};

}  // namespace

// Each call builds its own checker, so blocks, character and clip steps start afresh for every
// file.
std::vector<Finding> checkScriptFile(const std::filesystem::path& gameDir, const std::string& fileName) {
  return ScriptChecker(gameDir, fileName).run();
}

std::vector<Finding> checkScriptText(const std::filesystem::path& gameDir, const std::string& fileName,
                                     std::vector<uint8_t> bytes) {
  return ScriptChecker(gameDir, fileName).run(std::move(bytes));
}

}  // namespace qm::tools
