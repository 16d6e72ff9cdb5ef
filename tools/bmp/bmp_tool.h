#pragma once
// quillmarsh-bmp: another program's picture in, the engine's one BMP
// layout out (8 bits a pixel, 256 colours, 40-byte header, bottom-up).
#include <filesystem>
#include <optional>
#include <ostream>

namespace qm::bmp {

struct BmpToolRun {
  std::filesystem::path in, out;
  std::optional<std::filesystem::path> palette;
};

// Reports on `out` and `err`; returns the exit code (0, or 1 when the
// picture or the palette is refused or the file cannot be written).
int runBmpTool(const BmpToolRun& run, std::ostream& out, std::ostream& err);

}  // namespace qm::bmp
