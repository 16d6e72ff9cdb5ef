/*
 * Measures how far two words are apart and picks the closest keyword, with the first one winning a
 * tie. No keywords at all give an empty result.
 */
#include "nearest_keyword.h"

#include <algorithm>
#include <numeric>

namespace qm::tools {

size_t editDistance(std::string_view a, std::string_view b) {
  // One row of the distance table is enough: it starts as 0, 1, 2 and so on for an empty a, and
  // diagonal keeps the value overwritten last.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string_view nearestKeyword(std::string_view word, const std::vector<std::string_view>& keywords) {
  std::string_view best;
  size_t bestDistance = SIZE_MAX;
  for (std::string_view k : keywords) {
    const size_t d = editDistance(word, k);
    if (d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace qm::tools
