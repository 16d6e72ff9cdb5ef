#include "world/sheet_checks.h"

#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/printable_text.h"
#include "files/shell_word.h"
#include "files/unicode_paths.h"
#include "gfx/bmp.h"
#include "gfx/bmp_header.h"
#include "gfx/palette.h"
#include "platform/platform.h"
#include "world/image_save.h"

namespace qm {

namespace {

constexpr int kSheetWidth = 320, kSheetHeight = 400;
constexpr int kKeyX = 288, kKeyY = 169;
constexpr size_t kMovesShown = 8;

// A command of quillmarsh-bmp that makes a usable sheet in place of `name`.
std::string remedy(const Game& g, std::string_view name, const BmpHeader& h) {
  const GameFiles& files = g.run.platform->files();
  const std::string path = shellQuoted(utf8Name(files.resolveExisting(name)));
  if (h.width < kSheetWidth || (h.height < kSheetHeight && -h.height < kSheetHeight))
    return "draw it 320 x 400, two screens one above the other, and make it from an indexed PNG with: "
           "quillmarsh-bmp SHEET.png " + path;
  if (h.bitDepth <= 8)
    return "make it keeping its colours in their order with: quillmarsh-bmp " + path + " " + path +
           " --palette " + path;
  // The colours the game has from this sheet now: tiles\tiles.pal for tiles\tiles.bmp.
  const std::string palName = std::string(name.substr(0, name.size() - 4)) + ".pal";
  const std::string palette =
      files.exists(palName) ? shellQuoted(utf8Name(files.resolveExisting(palName))) : std::string("PALETTE.pal");
  return "make it from an indexed PNG with: quillmarsh-bmp SHEET.png " + path +
         ", or with this picture's colours mapped to a palette: quillmarsh-bmp " + path + " " + path +
         " --palette " + palette;
}

// A larger sheet is drawn as every picture is, clipped: its top left 320 x 400 pixels are the sheets.
bool usable(const BmpHeader& h) {
  return (h.headerSize == 40 || h.headerSize == 12) && h.bitDepth == 8 && h.compression == 0 &&
         h.width >= kSheetWidth && h.height >= kSheetHeight && h.tableEntries == 256 &&
         h.pixelOffset == engineBmpPixelOffset(h);
}

std::string hexColour(int32_t value) {
  const Components c = splitColour(value);
  static const char* digits = "0123456789abcdef";
  std::string text = "#";
  for (int32_t part : {c.red, c.green, c.blue}) {
    const int v = (part << 2) | (part >> 4);
    text += digits[(v >> 4) & 15];
    text += digits[v & 15];
  }
  return text;
}

// The bytes of an old sheet, empty when there is none to compare with.
std::vector<uint8_t> oldSheet(Game& g, std::string_view name) {
  try {
    if (g.run.platform->files().exists(name)) return g.run.platform->files().readAll(name, kImageSaveFileLimit);
  } catch (const FatalError&) {
  }
  return {};
}

struct OldSet {
  Palette palette{};
  std::array<size_t, 256> pixels{};  // how often each entry is drawn in the old sheets
  int key = 0;
};

bool readOldSet(Game& g, OldSet& old) {
  try {
    if (!g.run.platform->files().exists("tiles\\tiles.pal")) return false;
    readPaletteFile(g, "tiles\\tiles.pal", old.palette);
  } catch (const FatalError&) {
    return false;
  }
  const std::vector<uint8_t> first = oldSheet(g, "tiles\\tiles1.bsp"), second = oldSheet(g, "tiles\\tiles2.bsp");
  constexpr size_t keyAt = kImageSaveHeaderBytes + kKeyX + kScreenWidth * kKeyY;
  if (first.size() <= keyAt) return false;
  old.key = first[keyAt];
  for (const std::vector<uint8_t>* sheet : {&first, &second})
    for (size_t i = kImageSaveHeaderBytes; i < sheet->size(); ++i) ++old.pixels[(*sheet)[i]];
  return true;
}

struct Move {
  int from = 0, to = 0;
};

// Entries the old sheets drew whose colour the new picture draws only at
// another entry.
std::vector<Move> movedColours(const OldSet& old, const Palette& now, const std::array<size_t, 256>& drawn, int key) {
  std::vector<Move> moves;
  for (int k = 0; k < 256; ++k) {
    const int32_t colour = old.palette[static_cast<size_t>(k)];
    if (old.pixels[static_cast<size_t>(k)] == 0) continue;
    auto drawsAt = [&](int j) { return drawn[static_cast<size_t>(j)] > 0 && now[static_cast<size_t>(j)] == colour; };
    if (drawsAt(k) || (drawn[static_cast<size_t>(k)] == 0 && now[static_cast<size_t>(k)] == colour)) continue;
    // The old key colour is looked for at the new key first, every other colour elsewhere first.
    int to = k == old.key && drawsAt(key) ? key : -1;
    for (int j = 0; j < 256 && to < 0; ++j)
      if (j != key && drawsAt(j)) to = j;
    if (to < 0 && drawsAt(key)) to = key;
    if (to >= 0) moves.push_back({k, to});
  }
  return moves;
}

// "1 -> 0 #000000 (now the key colour: ...), 2 -> 1 #202034, ..."; every
// move into the key colour is listed, and the pixels it turns see-through counted.
std::string movesText(const std::vector<Move>& moves, const OldSet& old, int key, size_t& seeThrough) {
  std::string list;
  for (size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    const bool lost = m.to == key && m.from != old.key;
    if (lost) seeThrough += old.pixels[static_cast<size_t>(m.from)];
    if (i >= kMovesShown && !lost) continue;
    if (!list.empty()) list += ", ";
    list += std::to_string(m.from) + " -> " + std::to_string(m.to) + " " +
            hexColour(old.palette[static_cast<size_t>(m.from)]);
    if (lost) list += " (now the key colour: see-through in the characters)";
  }
  if (moves.size() > kMovesShown) list += " and others, " + std::to_string(moves.size()) + " in all";
  return list;
}

}  // namespace

void refuseUnusableSheet(const Game& g, std::string_view name, std::span<const uint8_t> bytes) {
  const std::optional<BmpHeader> header = inspectBmpHeader(bytes);
  if (!header || usable(*header)) return;  // what the loader refuses on its own
  std::string what = describeBmp(*header);
  if (header->bitDepth == 8 && header->pixelOffset != engineBmpPixelOffset(*header))
    what += ", its pixels at byte " + std::to_string(header->pixelOffset) + " instead of " +
            std::to_string(engineBmpPixelOffset(*header));
  throw FatalError(ErrorKind::IllegalFunctionCall, std::string(name),
                   what + "; the conversion reads uncompressed 8-bit sheets of 320 x 400 (or larger) with 256 colours, bottom "
                          "row first, and nothing was written; " + remedy(g, name, *header));
}

void warnOfMovedColours(Game& g, std::span<const uint8_t> tilesBmp) {
  const std::optional<BmpHeader> header = inspectBmpHeader(tilesBmp);
  if (!header || !usable(*header)) return;  // a header only the loader's looser reading takes
  const size_t pixelStart = engineBmpPixelOffset(*header);
  const size_t stride = static_cast<size_t>(bmpRowStride(header->width)), height = static_cast<size_t>(header->height);
  auto at = [&](size_t x, size_t y) { return tilesBmp[pixelStart + x + stride * (height - 1 - y)]; };
  std::array<size_t, 256> drawn{};
  for (size_t y = 0; y < kSheetHeight; ++y)
    for (size_t x = 0; x < kSheetWidth; ++x) ++drawn[at(x, y)];
  const int key = at(kKeyX, kKeyY);
  const Palette& now = g.basePalette;
  if (key != 0)
    std::cerr << "warning: tiles\\tiles.bmp: its key colour (pixel 288, 169) is entry " << key << " ("
              << hexColour(now[static_cast<size_t>(key)]) << "), not entry 0, which now holds "
              << hexColour(now[0]) << "\n";
  OldSet old;
  if (!readOldSet(g, old)) return;
  const std::vector<Move> moves = movedColours(old, now, drawn, key);
  size_t seeThrough = 0;
  const std::string list = movesText(moves, old, key, seeThrough);
  // A new order with the key in place and no colour merged into it changes nothing shown.
  if (moves.empty() || (key == old.key && seeThrough == 0)) return;
  std::cerr << "warning: tiles\\tiles.bmp: colours of the old tiles\\tiles.pal are at other entries: " << list;
  if (seeThrough > 0)
    std::cerr << "; " << seeThrough << " pixels of the old sheets were drawn in colours that become the key colour";
  std::cerr << "; a program that sorts or merges palette entries does this, quillmarsh-bmp keeps them in order\n";
}

}  // namespace qm
