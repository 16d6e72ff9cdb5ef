#pragma once
// PNG pictures of the screen, as the colour registers show it. Natively
// encoded by libpng (png_writer.cpp), in the browser build without it
// (stored_png.h).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/screen_types.h"
#include "files/atomic_writer.h"

namespace qm {

// The screen as 8-bit RGB triples, row by row.
std::vector<uint8_t> screenRgb(const Screen& screen, const std::array<Rgb6, 256>& registers);

// A PNG file of 8-bit RGB (3 bytes a pixel) or RGBA (4) rows, top row first,
// encoded by libpng (native builds only). Throws std::runtime_error when the
// library refuses.
std::vector<uint8_t> encodePng(int width, int height, bool alpha, const std::vector<uint8_t>& pixels);

// A 320x200 RGB PNG of the screen.
std::vector<uint8_t> encodeScreenPng(const Screen& screen, const std::array<Rgb6, 256>& registers);

// Writes a 320x200 RGB PNG through the atomic writer; throws
// FatalError(FileAccess) on failure.
void writeScreenPng(const std::filesystem::path& path, const Screen& screen, const std::array<Rgb6, 256>& registers,
                    SpecialTargets special = SpecialTargets::WriteInto);

}  // namespace qm
