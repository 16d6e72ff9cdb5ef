#pragma once
// A complete, small, valid game folder written from code: every file that
// start-up reads, so that whole runs can be tested without the demo game.
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_game.h"

namespace qm::test {

// An uncompressed 8-bit BMP with a 40-byte header and a 256-entry colour
// table (entry k = (k, k, k) unless given), rows stored
// bottom-up and padded to 4 bytes: the tools' own writer.
std::vector<uint8_t> makeBmp8(int width, int height, const std::vector<uint8_t>& topDownPixels,
                              const std::vector<uint32_t>& bgrColours = {});
// An image-save file: FD, segment, offset, length, then the bytes.
std::vector<uint8_t> makeImageSave(const std::vector<uint8_t>& data, uint16_t segment = 0xA000);
// A full-screen image-save file of a 320x200 frame (its last pixel dropped).
std::vector<uint8_t> makeScreenSave(const std::vector<uint8_t>& frame);

// Writes the folder; `mainScript` becomes script\mainscr.txt.
void writeMinimalGame(const TempGameDir& dir, const std::string& mainScript = "rem nothing\r\n");

}  // namespace qm::test
