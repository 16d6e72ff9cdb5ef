/*
 * Converts one picture file to an 8-bit BMP and reports what became of its colours. The input is
 * decoded, then either mapped to a palette the user named or kept with its own, and both routes
 * yield the same Converted value for encoding. Faults in the picture or palette end the run before
 * the output is touched, and the notes gathered on the way are printed only once the file is
 * written.
 */
#include "bmp_tool.h"

#include <string>
#include <vector>

#include "bmp8_writer.h"
#include "colour_mapping.h"
#include "core/printable_text.h"
#include "files/atomic_writer.h"
#include "files/stream_output.h"
#include "gfx/bmp.h"
#include "palette_source.h"
#include "png_picture.h"

namespace qm::bmp {

namespace {

constexpr const char* kProgram = "quillmarsh-bmp";

std::string shown(const std::filesystem::path& path) { return printableName(path.string()); }

// Entries beyond the palette's end stay black, and alpha is dropped, as the table has no place for
// it.
ColourTable colourTable(const std::vector<Rgba>& palette) {
  ColourTable table{};
  for (size_t k = 0; k < palette.size() && k < table.size(); ++k) table[k] = {palette[k].r, palette[k].g, palette[k].b};
  return table;
}

struct Converted {
  std::vector<uint8_t> indices;
  std::vector<Rgba> palette;
  std::vector<std::string> notes;
};

// count(1, "pixel") gives "1 pixel", while 0 and 2 take the plural.
std::string count(size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// Indices pass through unchanged, so the artist's order of colours survives. An indexed BMP is
// refused as well, unless the run names a palette.
Converted keepPalette(const BmpToolRun& run, Picture picture, bool png) {
  if (!picture.indexed)
    throw PictureError("a picture without a palette (RGB, RGBA or grey); name the colours to map it to with "
                       "--palette FILE (a .pal file, a BMP or an indexed PNG)");
  if (!png)
    throw PictureError("a BMP keeps its colours only through --palette; to keep its own, give it as its palette: "
                       "--palette " + shown(run.in));
  Converted c{std::move(picture.indices), std::move(picture.palette), {}};
  // Starts at 1 because entry 0 is see-through anyway and needs no warning.
  for (size_t k = 1; k < c.palette.size(); ++k)
    if (c.palette[k].a == 0)
      c.notes.push_back("entry " + std::to_string(k) +
                        " is transparent in the PNG but will be drawn opaque: only entry 0, the key colour, is see-through");
  c.notes.push_back("its " + count(c.palette.size(), "colour") + " kept in their order, entry 0 the key colour");
  return c;
}

Converted mapPalette(const BmpToolRun& run, const Picture& picture) {
  std::vector<Rgba> palette;
  try {
    palette = readPalette(*run.palette);
  } catch (const PictureError& e) {
    // The caller's handler puts only the input's name in front, so the palette's name has to be
    // added here.
    throw PictureError("--palette " + shown(*run.palette) + ": " + e.what());
  }
  // Cut before the mapping, so that each index it picks fits in a byte and in the written table.
  if (palette.size() > 256) palette.resize(256);
  Mapping m = mapToPalette(picture, palette);
  Converted c{std::move(m.indices), palette, {}};
  c.notes.push_back("mapped to the " + count(palette.size(), "colour") + " of " + shown(*run.palette) + ": " +
                    (m.changed == 0 ? std::string("no pixel") : count(m.changed, "pixel")) +
                    " changed to the nearest colour");
  if (m.partlyTransparent > 0) c.notes.push_back(count(m.partlyTransparent, "partly transparent pixel") + " taken as opaque");
  if (m.keyAlsoOpaque > 0)
    c.notes.push_back(count(m.keyAlsoOpaque, "pixel") +
                      " of the key colour made see-through, though another entry has the same colour; a picture "
                      "with an alpha channel tells them apart");
  return c;
}

}  // namespace

int runBmpTool(const BmpToolRun& run, std::ostream& out, std::ostream& err) {
  Converted converted;
  Picture picture;
  try {
    const std::vector<uint8_t> bytes = readInputFile(run.in);
    picture = decodePicture(bytes);
    // A named palette wins even over the picture's own, so an indexed PNG is remapped too. The PNG
    // test looks at the file's bytes, not its name.
    converted = run.palette ? mapPalette(run, picture) : keepPalette(run, picture, looksLikePng(bytes));
  } catch (const PictureError& e) {
    err << kProgram << ": " << shown(run.in) << ": " << e.what() << "; nothing was written\n";
    return 1;
  }
  const std::vector<uint8_t> bytes =
      encodeBmp8(picture.width, picture.height, converted.indices, colourTable(converted.palette));
  try {
    writeFileAtomically(run.out, bytes, SpecialTargets::WriteInto);
  } catch (const WriteError& e) {
    err << kProgram << ": " << shown(run.out) << ": " << e.what() << "\n";
    return 1;
  }
  std::ostream& told = reportStream(run.out, out, err);
  told << "wrote " << shown(run.out) << ": " << picture.width << " x " << picture.height << ", 8 bits a pixel";
  for (const std::string& note : converted.notes) told << "; " << note;
  told << "\n";
  // The engine draws pictures of any size clipped at the screen's edges, but reads none over its file limit.
  if (bytes.size() > kBmpFileLimit)
    err << kProgram << ": warning: " << shown(run.out) << " is larger than the " << kBmpFileLimit
        << " bytes the engine reads\n";
  // A file over the engine's limit has still been written, so it brings a warning and not a
  // failing exit code.
  return 0;
}

}  // namespace qm::bmp
