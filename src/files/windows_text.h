#pragma once
// UTF-8 text and Windows's wide-character text, each into the other: every
// name reaches Windows through its wide calls, never the ANSI code page.
#include <string>
#include <string_view>

namespace qm {

std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

}  // namespace qm
