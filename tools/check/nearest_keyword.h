#pragma once
// The known keyword closest to a misspelt one (fewest single-letter edits).
#include <string_view>
#include <vector>

namespace qm::tools {

std::string_view nearestKeyword(std::string_view word, const std::vector<std::string_view>& keywords);

}  // namespace qm::tools
