/*
 * Reads and builds image-save files: a 7-byte header, then the data. Reading checks the announced
 * length against both the destination and the file before copying a byte, so a refused file leaves
 * the destination as it was. Writing builds the whole file in memory and hands it over in one
 * call.
 */
#include "world/image_save.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "platform/platform.h"

namespace qm {

size_t readImageSaveFile(Game& g, std::string_view name, std::span<uint8_t> dest) {
  const std::vector<uint8_t> bytes = g.run.platform->files().readAll(name, kImageSaveFileLimit);
  if (bytes.size() < kImageSaveHeaderBytes)
    throw FatalError(ErrorKind::InputPastEnd, std::string(name),
                     "shorter than the 7-byte image-save header (" + std::to_string(bytes.size()) + " bytes)");
  // The length stands low byte first: 0x00 then 0x7D is 0x7D00, or 32000. The header bytes before
  // it are not looked at.
  const size_t length = static_cast<size_t>(bytes[5] | (bytes[6] << 8));
  if (length > dest.size())
    throw FatalError(ErrorKind::IllegalFunctionCall, std::string(name),
                     "announces " + std::to_string(length) + " bytes; its destination holds " +
                         std::to_string(dest.size()));
  // Bytes beyond the announced length are accepted and ignored; only too few are an error.
  if (bytes.size() < kImageSaveHeaderBytes + length)
    throw FatalError(ErrorKind::InputPastEnd, std::string(name),
                     "announces " + std::to_string(length) + " bytes but holds " +
                         std::to_string(bytes.size() - kImageSaveHeaderBytes));
  std::copy_n(bytes.begin() + kImageSaveHeaderBytes, length, dest.begin());
  return length;
}

// The length field has sixteen bits, so `data` must not exceed 65535 bytes. Header and copy use
// the same narrowed count.
std::vector<uint8_t> imageSaveFileBytes(uint16_t segment, uint16_t offset, std::span<const uint8_t> data) {
  const auto length = static_cast<uint16_t>(data.size());
  std::vector<uint8_t> bytes = {0xFD,
                                static_cast<uint8_t>(segment & 0xFF),
                                static_cast<uint8_t>(segment >> 8),
                                static_cast<uint8_t>(offset & 0xFF),
                                static_cast<uint8_t>(offset >> 8),
                                static_cast<uint8_t>(length & 0xFF),
                                static_cast<uint8_t>(length >> 8)};
  bytes.reserve(bytes.size() + length);
  bytes.insert(bytes.end(), data.begin(), data.begin() + length);
  return bytes;
}

// Saves the first kScreenSaveLength bytes of the frame, at offset 0 of the screen segment.
std::vector<uint8_t> screenSaveFileBytes(const Screen& frame) {
  return imageSaveFileBytes(kScreenSegment, 0, std::span<const uint8_t>(frame.data(), kScreenSaveLength));
}

void writeImageSaveFile(Game& g, std::string_view name, uint16_t segment, uint16_t offset,
                        std::span<const uint8_t> data) {
  g.run.platform->files().writeAtomically(name, imageSaveFileBytes(segment, offset, data));
}

void writeScreenSaveFile(Game& g, std::string_view name, const Screen& frame) {
  g.run.platform->files().writeAtomically(name, screenSaveFileBytes(frame));
}

}  // namespace qm
