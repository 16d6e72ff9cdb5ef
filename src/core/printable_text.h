#pragma once
// Text from game files on the player's terminal: control bytes shown as
// \xNN (no escape sequence of a stranger's script reaches the terminal),
// and a name cut to a length a message can hold.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

constexpr size_t kLongestShownName = 300;

// Printable ASCII and well-formed UTF-8 pass; every other byte becomes \xNN:
// C0 controls, DEL, the C1 controls both as lone bytes (0x9b starts an escape
// sequence on an 8-bit terminal) and as UTF-8 (C2 9B does on a UTF-8 one),
// and each byte of a malformed sequence.
std::string printableText(std::string_view text);
// At most kLongestShownName bytes of the name, cut between characters, then "...".
std::string printableName(std::string_view name);

}  // namespace qm
