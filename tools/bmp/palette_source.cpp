/*
 * Loads an input file whole into memory and turns it into a picture or a palette. readPalette
 * takes its bytes from readInputFile, then goes by the extension: .pal is read as numbers,
 * anything else through decodePicture, whose palette it hands on. Refusals leave as PictureError,
 * so a caller has one type to catch.
 */
#include "palette_source.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "bmp_picture.h"
#include "core/fatal_error.h"
#include "core/number_file.h"
#include "files/atomic_writer.h"
#include "files/system_calls.h"
#include "gfx/palette.h"
#include "png_picture.h"

namespace qm::bmp {

namespace {

// 8 bits of a 6-bit component, so that dividing by 4 gives it back.
uint8_t expand(int32_t c) { return static_cast<uint8_t>((c << 2) | (c >> 4)); }

std::vector<Rgba> readPalFile(const std::vector<uint8_t>& bytes, const std::string& name) {
  std::vector<Rgba> palette;
  try {
    NumberFile file(bytes, name);
    for (int k = 0; k < 256; ++k) {
      const int64_t v = file.require();
      // The cast may cut a large number, so the range below is tested on the 64-bit `v` and not on
      // the components alone.
      const Components c = splitColour(static_cast<int32_t>(v));
      if (v < 0 || v > joinColour(63, 63, 63) || c.red > 63 || c.green > 63)
        throw PictureError("line " + std::to_string(k + 1) + ": " + std::to_string(v) +
                           " is no colour of components 0..63");
      // 63 becomes 255 and 32 becomes 130; divided by 4 they are 63 and 32 again.
      palette.push_back({expand(c.red), expand(c.green), expand(c.blue), 255});
    }
  } catch (const FatalError& e) {
    throw PictureError(e.what());
  }
  return palette;
}

}  // namespace

std::vector<uint8_t> readInputFile(const std::filesystem::path& path) {
  sys::Entry st;
  if (const int err = sys::entryAt(path, true, st); err != 0) throw PictureError(sys::errorText(err));
  if (!S_ISREG(st.mode)) throw PictureError(notRegular(st.mode));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PictureError("cannot be opened");
  std::vector<uint8_t> bytes;
  char buffer[65536];
  // The last block is usually short and makes the read fail, so gcount is what keeps its bytes;
  // the next round gets none and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    // Tested after each block, so a huge file costs at most one buffer beyond the limit.
    if (bytes.size() > kLargestFile)
      throw PictureError("larger than " + std::to_string(kLargestFile >> 20) + " MiB, more than any picture it reads");
  }
  // The loop ends the same way at the end of the file and on a read error; bad() tells them apart.
  if (in.bad()) throw PictureError("cannot be read");
  return bytes;
}

Picture decodePicture(std::span<const uint8_t> bytes) {
  return looksLikePng(bytes) ? decodePng(bytes) : decodeBmp(bytes);
}

std::vector<Rgba> readPalette(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = readInputFile(path);
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".pal") return readPalFile(bytes, path.filename().string());
  const Picture picture = decodePicture(bytes);
  if (!picture.indexed)
    throw PictureError("a picture without a palette; give a .pal file, an indexed PNG or a BMP of 8 bits or fewer");
  return picture.palette;
}

}  // namespace qm::bmp
