#pragma once
// Lower-casing as the game does it: A-Z become a-z, every other byte stays.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

void lowerCaseInPlace(std::string& text);
// The same for the first `count` bytes only.
void lowerCasePrefix(std::string& text, size_t count);
std::string lowerCased(std::string_view text);
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCaseWord);

}  // namespace qm
