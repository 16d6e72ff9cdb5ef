#pragma once
// Taking arguments from a lower-cased script line. Positions count from 1,
// as the script language describes them; nothing here reads past the line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

// The decimal number at the start of a text: blanks and tabs skipped, an
// optional sign, digits, an optional point with more digits. No number: 0.
// Exponents and other bases are not read ("1e3" is 1).
double leadingNumber(std::string_view text);

// The keyword: the text before the first blank (the whole line without one).
std::string_view keywordOf(std::string_view line);

// The line from position `from` (1-based) to its end; empty past the end.
std::string_view fromPosition(std::string_view line, size_t from);
// Positions `from` to `to`, both included and 1-based; empty when to < from.
std::string_view betweenPositions(std::string_view line, size_t from, size_t to);

// The last start position in first..last (1-based, clamped to the line)
// where `separator` stands in full; 0 when there is none.
size_t lastMatch(std::string_view line, std::string_view separator, long first, long last);

// Rounded with halves to even; nothing when it falls outside 16 bits.
std::optional<int16_t> rounded16(double value);

}  // namespace qm
