/*
 * Cuts the Markdown manual into a map from keyword to hover text. The manual is walked line by
 * line, the cells of a table row are joined into one text, and that text is stored under each
 * backquoted word of the first cell, so aliases share it. The map is built on first use and kept.
 */
#include "keyword_docs.h"

#include <vector>

namespace qm::tools {

namespace {

std::string trimmed(std::string_view s) {
  const size_t start = s.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return std::string(s.substr(start, s.find_last_not_of(' ') + 1 - start));
}

// "| a | b | c |" as {"a", "b", "c"}; a bar inside the last cell stays there.
std::vector<std::string> cellsOf(std::string_view row, size_t count) {
  std::vector<std::string> cells;
  // Drops the leading bar without a test: the caller passes only rows that start with one.
  row.remove_prefix(1);
  if (row.ends_with("|")) row.remove_suffix(1);
  while (cells.size() + 1 < count) {
    const size_t bar = row.find('|');
    if (bar == std::string_view::npos) break;
    cells.push_back(trimmed(row.substr(0, bar)));
    row.remove_prefix(bar + 1);
  }
  cells.push_back(trimmed(row));
  return cells;
}

// The words in backquotes of a cell: "`setdirection`, `setdir`".
std::vector<std::string> quotedWords(std::string_view cell) {
  std::vector<std::string> words;
  // After each word the search resumes behind its closing quote; a quote left open ends the list.
  for (size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open)) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) break;
    words.emplace_back(cell.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return words;
}

std::map<std::string, std::string, std::less<>> readKeywordDocs(std::string_view doc) {
  std::map<std::string, std::string, std::less<>> docs;
  std::string_view kind;
  while (!doc.empty()) {
    const size_t end = doc.find('\n');
    const std::string_view line = doc.substr(0, end);
    doc.remove_prefix(end == std::string_view::npos ? doc.size() : end + 1);
    // Any other "## " heading clears the kind, so tables below it are passed over, while a "### "
    // heading leaves it as it was.
    if (line.starts_with("## ")) kind = line == "## Commands" ? "command" : line == "## Conditions" ? "condition" : "";
    if (kind.empty() || !line.starts_with("| `")) continue;
    const std::vector<std::string> cells = cellsOf(line, 3);
    if (cells.size() != 3) continue;
    std::string text = cells[0] + " (" + std::string(kind) + ")";
    if (cells[1].starts_with("`")) text += ", for example " + cells[1];
    text += "\n\n" + cells[2];
    // emplace keeps the first text when a word turns up in a second row.
    for (const std::string& keyword : quotedWords(cells[0])) docs.emplace(keyword, text);
  }
  return docs;
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& keywordDocs() {
  static const std::map<std::string, std::string, std::less<>> docs = readKeywordDocs(scriptLanguageDoc());
  return docs;
}

std::string keywordDoc(std::string_view keyword) {
  const auto found = keywordDocs().find(keyword);
  return found == keywordDocs().end() ? std::string() : found->second;
}

}  // namespace qm::tools
