#pragma once
// The cells of a TMX tile layer's <data>: CSV, XML tiles, or base64 plain,
// zlib or gzip. Throws std::runtime_error with the reason otherwise.
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

namespace qm::tools {

// Global tile ids row by row; exactly `cells` of them or an error.
std::vector<uint32_t> decodeLayerData(const pugi::xml_node& data, size_t cells);

}  // namespace qm::tools
