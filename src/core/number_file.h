#pragma once
// Reader of the engine's number files (map, palette, clock): signed decimal
// integers separated by line ends, blanks or commas.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm {

class NumberFile {
 public:
  NumberFile(std::vector<uint8_t> bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {}

  // The next number, or nothing at the end of the file. Text that is not a
  // whole number ends the program with a message naming file and line.
  std::optional<int64_t> next();
  // As next(), but the end of the file is "input past end of file".
  int64_t require();
  // Names the place the next number fills ("cell x 3, y 7, layer 0") in the
  // messages; without it they name only the line.
  void describePositionWith(std::function<std::string()> describe) { describe_ = std::move(describe); }
  // Where the next number would go, for messages: position (if named) and line.
  std::string where() const;

  const std::string& name() const { return name_; }
  int line() const { return line_; }
  size_t count() const { return count_; }

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
  size_t pos_ = 0;
  int line_ = 1;
  size_t count_ = 0;
  std::function<std::string()> describe_;
};

}  // namespace qm
