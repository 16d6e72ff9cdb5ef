#pragma once
// The lookup shared by the command and the condition table: an entry's
// keyword must match the line's keyword in full.
#include <string_view>
#include <vector>

#include "script/arguments.h"
#include "script/parsed_line.h"

namespace qm {

// The index of the entry for `keyword`, or -1 when none has it.
template <typename Entry, size_t N>
int findKeyword(const Entry (&table)[N], std::string_view keyword) {
  for (size_t i = 0; i < N; ++i)
    if (table[i].keyword == keyword) return static_cast<int>(i);
  return -1;
}

// A lower-cased line parsed by the entry of its keyword; entries parse with
// `parse` (nullptr when they take no arguments).
template <typename Entry, size_t N>
ParsedLine parseKeywordLine(const Entry (&table)[N], std::string_view line) {
  const std::string_view keyword = keywordOf(line);
  ParsedLine p;
  p.entry = findKeyword(table, keyword);
  if (p.entry >= 0 && table[p.entry].parse) table[p.entry].parse(KeywordLine{line, keyword.size()}, p);
  return p;
}

// The keywords of a table, in its order.
template <typename Entry, size_t N>
std::vector<std::string_view> keywordsOf(const Entry (&table)[N]) {
  std::vector<std::string_view> keywords;
  for (const Entry& entry : table) keywords.push_back(entry.keyword);
  return keywords;
}

}  // namespace qm
