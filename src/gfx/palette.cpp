/*
 * Carries palettes between memory, the colour registers and text files; an entry packs three
 * components into one number, which is split to load registers one at a time, while files hold it
 * whole.
 */
#include "gfx/palette.h"

#include <string>

#include "core/fatal_error.h"
#include "core/number_file.h"
#include "platform/platform.h"

namespace qm {

// 4128831 leaves low = 63, so red 63, green 0, blue 63. Division truncates toward zero, so a
// negative value gives components that are zero or negative.
Components splitColour(int32_t value) {
  const int32_t low = value % 65536;
  return {low % 256, low / 256, value / 65536};
}

void applyPalette(Game& g) {
  for (int i = 0; i < 256; ++i) {
    Components c = splitColour(g.basePalette[static_cast<size_t>(i)]);
    g.run.platform->setColourRegister(i, c.red, c.green, c.blue);
  }
}

void showPalette(Game& g, const Palette& palette) { g.run.platform->setAllColourRegisters(palette); }

void readPaletteFile(Game& g, std::string_view name, Palette& target) {
  NumberFile file(g.run.platform->files().readAll(name, kPaletteFileLimit), std::string(name));
  // Filled apart from target, so a throw halfway leaves the caller's palette as it was.
  Palette read{};
  for (int32_t& entry : read) {
    int64_t v = file.require();
    if (v < INT32_MIN || v > INT32_MAX)
      throw FatalError(ErrorKind::IllegalFunctionCall, std::string(name), "value out of range on line " +
                                                                               std::to_string(file.line()));
    entry = static_cast<int32_t>(v);
  }
  target = read;
}

std::vector<uint8_t> paletteFileBytes(const Palette& source) {
  std::string text;
  text.reserve(256 * 12);
  for (int32_t v : source) {
    text += v < 0 ? "-" : " ";
    // Widened before the minus, since -INT32_MIN does not fit in 32 bits.
    text += std::to_string(v < 0 ? -static_cast<int64_t>(v) : v);
    text += " \r\n";
  }
  return {text.begin(), text.end()};
}

void writePaletteFile(Game& g, std::string_view name, const Palette& source) {
  g.run.platform->files().writeAtomically(name, paletteFileBytes(source));
}

}  // namespace qm
