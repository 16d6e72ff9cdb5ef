/*
 * Reduces text to letters, digits and single underscores: " 8-bit, tall!" becomes "8_bit_tall",
 * and text with neither becomes "_".
 */
#include "support/case_names.h"

#include <cctype>

namespace qm::test {

std::string identifier(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? "_" : name;
}

}  // namespace qm::test
