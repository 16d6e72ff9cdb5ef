#pragma once
// The known keyword closest to a misspelt one (fewest single-letter edits).
#include <cstddef>
#include <string_view>
#include <vector>

namespace qm::tools {

// Single-letter insertions, deletions and changes that turn a into b.
size_t editDistance(std::string_view a, std::string_view b);
std::string_view nearestKeyword(std::string_view word, const std::vector<std::string_view>& keywords);

}  // namespace qm::tools
