/*
 * Writes a zip in one forward pass, without seeking back. An add call sends a local header and the
 * data through put, which counts the bytes, and then records the entry; finish turns the records
 * into the central directory. The running count supplies the offsets, so all output must go
 * through put, and finish comes once, after the last add.
 */
#include "zip_archive.h"

#include <zlib.h>

#include <stdexcept>

namespace qm {

namespace {

constexpr uint16_t kStored = 0, kDeflated = 8;
constexpr uint16_t kSizesAfterData = 1 << 3;
constexpr uint16_t kVersion = 20;  // 2.0: deflate, no zip64
// A DOS date packs years since 1980, month and day: 0, 1 and 1 give 33.
constexpr uint16_t kMidnight1980 = (0 << 9) | (1 << 5) | 1;
// All ones in a 32-bit field is the mark for zip64, so the limit stops one below it.
constexpr uint64_t kLargest = 0xFFFFFFFEull;  // beyond it a zip needs zip64

// Lowest byte first: 0x04034b50 in 4 bytes becomes 50 4b 03 04, the "PK" a zip starts with.
void little(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> rawDeflated(std::span<const uint8_t> bytes) {
  z_stream z{};
  // Negative window bits give raw deflate without the zlib header and checksum, as zip entries
  // need.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("cannot start compressing");
  // With deflateBound's room a single Z_FINISH call can take the whole input, so any result but
  // Z_STREAM_END is a failure.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) throw std::runtime_error("compressing failed");
  return out;
}

uint32_t crcOf(uint32_t crc, std::span<const uint8_t> bytes) {
  return static_cast<uint32_t>(crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace

void ZipArchive::put(std::span<const uint8_t> bytes) {
  sink_(bytes);
  written_ += bytes.size();
  if (written_ > kLargest) throw std::runtime_error("the zip would be larger than 4 GiB");
}

void ZipArchive::putHeader(const Entry& e) {
  // A streamed entry's checksum and sizes are not known yet; zeros stand here and the real values
  // follow the data.
  const bool after = e.flags & kSizesAfterData;
  std::vector<uint8_t> h;
  little(h, 0x04034b50, 4);
  little(h, kVersion, 2);
  little(h, e.flags, 2);
  little(h, e.method, 2);
  little(h, 0, 2);
  little(h, kMidnight1980, 2);
  little(h, after ? 0 : e.crc, 4);
  little(h, after ? 0 : e.packedSize, 4);
  little(h, after ? 0 : e.size, 4);
  little(h, e.name.size(), 2);
  little(h, 0, 2);
  h.insert(h.end(), e.name.begin(), e.name.end());
  put(h);
}

void ZipArchive::addDeflated(const std::string& name, std::span<const uint8_t> bytes) {
  const std::vector<uint8_t> packed = rawDeflated(bytes);
  // The offset is taken before putHeader moves written_ on, since it must point at the header.
  Entry e{name, 0, kDeflated, crcOf(0, bytes), packed.size(), bytes.size(), written_};
  putHeader(e);
  put(packed);
  entries_.push_back(std::move(e));
}

void ZipArchive::addStreamed(const std::string& name, const std::function<void(const Sink&)>& produce) {
  Entry e{name, kSizesAfterData, kStored, 0, 0, 0, written_};
  putHeader(e);
  uint32_t crc = 0;
  uint64_t size = 0;
  produce([&](std::span<const uint8_t> piece) {
    crc = crcOf(crc, piece);
    size += piece.size();
    put(piece);
  });
  e.crc = crc;
  e.packedSize = e.size = size;
  std::vector<uint8_t> d;
  little(d, 0x08074b50, 4);
  little(d, e.crc, 4);
  little(d, e.packedSize, 4);
  little(d, e.size, 4);
  put(d);
  entries_.push_back(std::move(e));
}

void ZipArchive::finish() {
  const uint64_t start = written_;
  std::vector<uint8_t> c;
  for (const Entry& e : entries_) {
    little(c, 0x02014b50, 4);
    little(c, (3 << 8) | kVersion, 2);  // made on Unix
    little(c, kVersion, 2);
    little(c, e.flags, 2);
    little(c, e.method, 2);
    little(c, 0, 2);
    little(c, kMidnight1980, 2);
    little(c, e.crc, 4);
    little(c, e.packedSize, 4);
    little(c, e.size, 4);
    little(c, e.name.size(), 2);
    little(c, 0, 2);
    little(c, 0, 2);
    little(c, 0, 2);
    little(c, 0, 2);
    little(c, uint64_t{0100644} << 16, 4);  // a plain file, rw-r--r--
    little(c, e.offset, 4);
    c.insert(c.end(), e.name.begin(), e.name.end());
  }
  little(c, 0x06054b50, 4);
  little(c, 0, 2);
  little(c, 0, 2);
  little(c, entries_.size(), 2);
  little(c, entries_.size(), 2);
  // The 12 are the signature, two disk numbers and two counts just appended: a 300-byte directory
  // makes c 312 bytes long here.
  little(c, c.size() - 12, 4);  // the directory, the end record's first bytes not counted
  little(c, start, 4);
  little(c, 0, 2);
  put(c);
}

}  // namespace qm
