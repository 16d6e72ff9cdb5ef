// quillmarsh-bmp's readers: PNG (libpng) and BMP pictures of other programs,
// and palette files. A refusal (PictureError) is the expected outcome for a
// bad file; a picture read must become a BMP that the engine draws.
#include <stdexcept>

#include "bmp8_writer.h"
#include "colour_mapping.h"
#include "core/run_context.h"
#include "gfx/bmp.h"
#include "palette_source.h"
#include "platform/platform.h"
#include "support/fuzz_target.h"
#include "support/minimal_game.h"

namespace {

namespace fs = std::filesystem;
using qm::bmp::PictureError;

// Black at entries 0 and 1, as the sheets have it, then a few colours.
std::vector<qm::bmp::Rgba> fixedPalette() {
  std::vector<qm::bmp::Rgba> p = {{0, 0, 0, 255}, {0, 0, 0, 255}};
  for (int k = 2; k < 20; ++k) p.push_back({uint8_t(k * 37), uint8_t(k * 91), uint8_t(255 - k * 13), 255});
  return p;
}

void drawnByTheEngine(const fs::path& game, const qm::bmp::Picture& picture, const std::vector<uint8_t>& indices,
                      const std::vector<qm::bmp::Rgba>& palette) {
  qm::ColourTable table{};
  for (size_t k = 0; k < palette.size() && k < table.size(); ++k) table[k] = {palette[k].r, palette[k].g, palette[k].b};
  const std::vector<uint8_t> bmp = qm::encodeBmp8(picture.width, picture.height, indices, table);
  // The engine draws a picture of any size, clipped, but reads no file over its limit.
  if (bmp.size() > qm::kBmpFileLimit) return;
  qm::HeadlessPlatform platform(qm::GameFiles(game), 1);
  auto g = std::make_unique<qm::Game>();
  g->run.platform = &platform;
  try {
    qm::drawBmp(*g, bmp, "picture.bmp", 0, 0);
  } catch (const std::exception& e) {
    throw std::logic_error(std::string("the engine refused a BMP of the tool: ") + e.what());
  }
}

void feedPicture(const fs::path& game, std::span<const uint8_t> bytes) {
  qm::test::putGameFile(game, "palette.pal", bytes);
  try {
    qm::bmp::readPalette(game / "palette.pal");
  } catch (const PictureError&) {
  }
  qm::bmp::Picture picture;
  try {
    picture = qm::bmp::decodePicture(bytes);
  } catch (const PictureError&) {
    return;
  }
  const std::vector<qm::bmp::Rgba> palette = fixedPalette();
  drawnByTheEngine(game, picture, qm::bmp::mapToPalette(picture, palette).indices, palette);
  if (picture.indexed) drawnByTheEngine(game, picture, picture.indices, picture.palette);
}

const qm::test::ReaderFeed& pictureFeed() {
  static const qm::test::ReaderFeed feed{"picture_files", [](const fs::path&) {}, feedPicture};
  return feed;
}

std::vector<std::vector<uint8_t>> seeds() {
  // A 5 x 3 indexed PNG of four entries, black at 0 and 1.
  const std::vector<uint8_t> png = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x02, 0x03, 0x00, 0x00, 0x00, 0x26, 0x58, 0x2d, 0x6b, 0x00, 0x00, 0x00,
      0x0c, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc8, 0x1e, 0x28, 0x0a, 0xdc, 0x5a, 0xd9,
      0xa0, 0xb2, 0x52, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x90, 0x66, 0x60, 0xc8,
      0x71, 0x60, 0xd8, 0xd8, 0x00, 0x00, 0x05, 0xdf, 0x01, 0xf9, 0xa1, 0x09, 0xb1, 0x79, 0x00, 0x00, 0x00, 0x00,
      0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  std::string pal;
  for (int k = 0; k < 256; ++k) pal += " " + std::to_string(k * 65793 % 4144960) + " \r\n";
  return {png, qm::test::makeBmp8(6, 4, std::vector<uint8_t>(24, 5)), qm::fuzz::bytes(pal)};
}

}  // namespace

QM_FUZZ_TARGET(pictureFeed(), seeds())
