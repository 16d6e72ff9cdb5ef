// The picture files, whichever encoder the build has.
#include <cstdio>

#include "core/fatal_error.h"
#include "platform/game_files.h"
#include "platform/png_writer.h"

namespace qm {

void writeScreenPng(const std::filesystem::path& path, const Screen& screen, const std::array<Rgb6, 256>& registers) {
  const std::vector<uint8_t> png = encodeScreenPng(screen, registers);
  // The picture grows under a neighbouring name and is renamed when complete, so a failed write
  // leaves any earlier picture at the path intact.
  std::filesystem::path temp = path;
  temp += ".part";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  bool ok = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
  // Closing flushes what is still buffered, so a full disk may show up only here.
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    // If ok still holds, the write succeeded and the rename failed.
    throw FatalError(ErrorKind::FileAccess, path.string(), ok ? "cannot rename" : "cannot write");
  }
}

void writeFileAtomically(const std::filesystem::path& dir, const std::string& name, std::span<const uint8_t> bytes) {
  GameFiles(dir).writeAtomically(name, bytes);
}

}  // namespace qm
