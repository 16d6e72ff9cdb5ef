/*
 * Decodes a PNG held in memory with libpng. decodePng starts the reader, chooseLayout fixes the
 * row format and reserves the rows, libpng fills them, and takePixels moves them into the Picture.
 * All of them share one Decoding. An error inside libpng jumps back to the setjmp in decodePng,
 * which frees the reader and throws; no C++ exception is thrown while libpng is at work.
 */
#include "png_picture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

namespace qm::bmp {

namespace {

// What the libpng callbacks reach; kept on the heap so that nothing the
// decoder fills lives in the frame that setjmp returns to.
struct Decoding {
  // Only a view: the caller's bytes must outlive the decoding.
  std::span<const uint8_t> bytes;
  size_t at = 0;
  std::string error;
  Picture picture;
  // One block for all rows; rowPointers point into it, so it must not be resized once they are
  // taken.
  std::vector<uint8_t> rows;
  std::vector<png_bytep> rowPointers;
};

void readBytes(png_structp png, png_bytep out, size_t count) {
  auto* d = static_cast<Decoding*>(png_get_io_ptr(png));
  // `at` never passes the size, so the subtraction cannot wrap, while `at + count` could.
  if (count > d->bytes.size() - d->at) png_error(png, "the file ends before its picture does");
  std::memcpy(out, d->bytes.data() + d->at, count);
  d->at += count;
}

void onError(png_structp png, png_const_charp message) {
  static_cast<Decoding*>(png_get_error_ptr(png))->error = message;
  // libpng does not allow its error handler to return.
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// After png_read_info: the transformations to one byte an index, or to RGBA.
void chooseLayout(png_structp png, png_infop info, Decoding& d) {
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  // Checked before any row is reserved; the text stays in d.error, and the jump leaves by the same
  // way as libpng's own errors.
  d.error = sizeProblem(width, height);
  if (!d.error.empty()) png_longjmp(png, 1);
  d.picture.width = static_cast<int>(width);
  d.picture.height = static_cast<int>(height);
  const int type = png_get_color_type(png, info);
  d.picture.indexed = type == PNG_COLOR_TYPE_PALETTE;
  if (d.picture.indexed) {
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == 0) png_error(png, "an indexed picture without a palette");
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    // The transparency table may be shorter than the palette or absent, which leaves alphaCount 0;
    // the colours past its end are opaque.
    png_get_tRNS(png, info, &alpha, &alphaCount, nullptr);
    for (int k = 0; k < count; ++k)
      d.picture.palette.push_back({colours[k].red, colours[k].green, colours[k].blue,
                                   static_cast<uint8_t>(k < alphaCount ? alpha[k] : 255)});
    // Indices of 1, 2 or 4 bits are spread to one byte each, their values unchanged.
    png_set_packing(png);
  } else {
    // Together these make every other kind four bytes a pixel; the 0xFF is added only where the
    // picture has no alpha of its own.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // Must follow the transformations, since it settles the row size asked for next.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != width * (d.picture.indexed ? 1u : 4u)) png_error(png, "an unexpected row layout");
  d.rows.resize(rowBytes * height);
  for (png_uint_32 y = 0; y < height; ++y) d.rowPointers.push_back(d.rows.data() + y * rowBytes);
}

void takePixels(Decoding& d) {
  Picture& p = d.picture;
  if (p.indexed) {
    // An index past the palette would make pixelColours read outside it.
    for (uint8_t i : d.rows)
      if (i >= p.palette.size())
        throw PictureError("a pixel of index " + std::to_string(i) + " in a palette of " +
                           std::to_string(p.palette.size()) + " colours");
    p.indices = std::move(d.rows);
    return;
  }
  p.pixels.resize(d.rows.size() / 4);
  for (size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = {d.rows[4 * i], d.rows[4 * i + 1], d.rows[4 * i + 2], d.rows[4 * i + 3]};
}

}  // namespace

bool looksLikePng(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

Picture decodePng(std::span<const uint8_t> bytes) {
  const auto d = std::make_unique<Decoding>();
  d->bytes = bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d.get(), onError, onWarning);
  if (!png) throw PictureError("libpng cannot start");
  png_infop info = png_create_info_struct(png);
  // An error lands here a second time with a nonzero value. `png` and `info` are set before setjmp
  // and unchanged until the reader is freed, so they are still valid after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    throw PictureError(d->error.empty() ? "not a PNG file libpng can read" : d->error);
  }
  png_set_read_fn(png, d.get(), readBytes);
  png_set_chunk_malloc_max(png, kLargestFile);
  png_read_info(png, info);
  chooseLayout(png, info, *d);
  png_read_image(png, d->rowPointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // Comes after the reader is freed, because it may throw.
  takePixels(*d);
  return std::move(d->picture);
}

}  // namespace qm::bmp
