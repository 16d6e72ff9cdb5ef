#pragma once
// Image-save files (.bsp): FD, a 16-bit segment, a 16-bit offset, a 16-bit
// length L, then L data bytes. Readers ignore the marker, segment and offset.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/run_context.h"

namespace qm {

constexpr size_t kImageSaveHeaderBytes = 7;
// The header and the most its 16-bit length can announce.
constexpr size_t kImageSaveFileLimit = kImageSaveHeaderBytes + 65535;
constexpr uint16_t kScreenSegment = 0xA000;
constexpr uint16_t kScreenSaveLength = 63999;  // a whole frame but its last pixel

// Copies the file's L data bytes to the start of dest and returns L; the rest
// of dest is left as it was. A file shorter than its header or its length,
// or a length that does not fit dest, ends the program.
size_t readImageSaveFile(Game& g, std::string_view name, std::span<uint8_t> dest);
// Creates or replaces the file in one step (no half-written file is left).
void writeImageSaveFile(Game& g, std::string_view name, uint16_t segment, uint16_t offset,
                        std::span<const uint8_t> data);
// A full-screen file of a 320x200 frame: segment A000h, offset 0, 63,999 bytes.
void writeScreenSaveFile(Game& g, std::string_view name, const Screen& frame);
// The bytes of the two files above.
std::vector<uint8_t> imageSaveFileBytes(uint16_t segment, uint16_t offset, std::span<const uint8_t> data);
std::vector<uint8_t> screenSaveFileBytes(const Screen& frame);

}  // namespace qm
