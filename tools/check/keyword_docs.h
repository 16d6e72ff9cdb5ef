#pragma once
// The manual's line for each command and condition (the tables of
// docs/script-language.md, embedded when the checker is built): the one
// source of the editor's hover texts.
#include <map>
#include <string>
#include <string_view>

namespace qm::tools {

// The manual as it was when the checker was built.
std::string_view scriptLanguageDoc();

// Markdown: the keyword cell, the example and the effect of the keyword's
// table row; empty for a word the tables do not hold.
std::string keywordDoc(std::string_view keyword);
// Every keyword of the two tables with its text.
const std::map<std::string, std::string, std::less<>>& keywordDocs();

}  // namespace qm::tools
