#pragma once
// Text from game files on the player's terminal: control bytes shown as
// \xNN (no escape sequence of a stranger's script reaches the terminal),
// and a name cut to a length a message can hold.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

constexpr size_t kLongestShownName = 300;

std::string printableText(std::string_view text);
// At most kLongestShownName bytes of the name, then "...".
std::string printableName(std::string_view name);

}  // namespace qm
