#pragma once
// The font character list: text fields as the font list file writes them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qm {

// 75 fields with room to spare; a larger list is refused unread.
constexpr size_t kFontListLimit = 64 * 1024;

// Splits the list into fields, in file order. A field ends at a comma or at
// CR (an LF right after it is consumed); an LF anywhere is dropped; blanks
// around an unquoted field are removed; "..." gives the text between the
// quotes, commas and blanks included. An unclosed quote ends at the CR.
std::vector<std::string> readFontListFields(std::span<const uint8_t> bytes);

}  // namespace qm
