#pragma once
// A zip archive written front to back into a sink, for game-hosting sites
// that take a page as one zip: entries deflated when given whole, stored
// with their sizes after the data when streamed; no times (1980), no
// folders of their own, names relative.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qm {

class ZipArchive {
 public:
  using Sink = std::function<void(std::span<const uint8_t>)>;
  explicit ZipArchive(const Sink& sink) : sink_(sink) {}

  void addDeflated(const std::string& name, std::span<const uint8_t> bytes);
  // Bytes that come piece by piece (already compressed): stored as they are.
  void addStreamed(const std::string& name, const std::function<void(const Sink&)>& produce);
  // The central directory; nothing may be added after it.
  void finish();

 private:
  struct Entry {
    std::string name;
    uint16_t flags = 0, method = 0;
    uint32_t crc = 0;
    uint64_t packedSize = 0, size = 0, offset = 0;
  };
  void put(std::span<const uint8_t> bytes);
  void putHeader(const Entry& e);

  const Sink& sink_;
  std::vector<Entry> entries_;
  uint64_t written_ = 0;
};

}  // namespace qm
