#include "core/number_file.h"

#include "core/fatal_error.h"

namespace qm {

namespace {
bool isSeparator(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == 0; }
}  // namespace

std::optional<int64_t> NumberFile::next() {
  while (pos_ < bytes_.size() && isSeparator(bytes_[pos_])) {
    if (bytes_[pos_] == '\n') ++line_;
    ++pos_;
  }
  if (pos_ >= bytes_.size()) return std::nullopt;
  size_t start = pos_;
  while (pos_ < bytes_.size() && !isSeparator(bytes_[pos_])) ++pos_;
  std::string token(bytes_.begin() + static_cast<long>(start), bytes_.begin() + static_cast<long>(pos_));
  size_t i = (token[0] == '-' || token[0] == '+') ? 1 : 0;
  // Leading zeros are not counted: "0000000000000059" is 59.
  size_t first = i;
  while (first + 1 < token.size() && token[first] == '0') ++first;
  bool digits = i < token.size() && token.size() - first <= 12;
  for (size_t k = i; digits && k < token.size(); ++k) digits = token[k] >= '0' && token[k] <= '9';
  if (!digits) {
    if (token.size() > 20) token = token.substr(0, 20) + "...";
    throw FatalError(ErrorKind::FileAccess, name_, where() + ": \"" + token + "\" is not a whole number");
  }
  ++count_;
  // At most 12 significant digits: no overflow, and no call that may throw on the way
  // (each costs a trip through JavaScript in the browser build).
  int64_t value = 0;
  for (size_t k = first; k < token.size(); ++k) value = value * 10 + (token[k] - '0');
  return token[0] == '-' ? -value : value;
}

std::string NumberFile::where() const {
  std::string line = "line " + std::to_string(line_);
  return describe_ ? describe_() + ", " + line : line;
}

int64_t NumberFile::require() {
  std::optional<int64_t> v = next();
  if (!v) throw FatalError(ErrorKind::InputPastEnd, name_);
  return *v;
}

}  // namespace qm
