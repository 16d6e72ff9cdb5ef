// The picture files, whichever encoder the build has.
#include <exception>

#include "core/fatal_error.h"
#include "files/game_files.h"
#include "files/png/png_writer.h"

namespace qm {

// Encoding finishes before the path is touched, and its FatalError passes by the handler below.
void writeScreenPng(const std::filesystem::path& path, const Screen& screen, const std::array<Rgb6, 256>& registers,
                    SpecialTargets special) {
  const std::vector<uint8_t> png = encodeScreenPng(screen, registers);
  try {
    writeFileAtomically(path, png, special);
  } catch (const WriteError& e) {
    // Nesting keeps the WriteError inside, so isLostStream can still find a LostStream there.
    std::throw_with_nested(FatalError(ErrorKind::FileAccess, path.string(), e.what()));
  }
}

}  // namespace qm
