#pragma once
// The cells of a Tiled tile layer: numbers already read, CSV, or base64
// plain, zlib, gzip or zstd. Throws std::runtime_error with the reason,
// CellError where one cell is at fault.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tiled_map.h"

namespace qm::tools {

class CellError : public std::runtime_error {
 public:
  CellError(size_t index, const std::string& why) : std::runtime_error(why), index_(index) {}
  size_t index() const { return index_; }  // row by row from the top left

 private:
  size_t index_;
};

// A tile id as text, strictly: decimal digits, 32 bits. Throws
// std::runtime_error saying what the text is instead.
uint32_t gidFromText(std::string_view text);

// Global tile ids row by row; exactly `cells` of them or an error.
std::vector<uint32_t> decodeLayerData(const TiledLayerData& data, size_t cells);

}  // namespace qm::tools
