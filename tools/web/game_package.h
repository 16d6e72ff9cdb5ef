#pragma once
// A game folder as one file the page unpacks into the engine's files:
// "QMPACK1\n", a 32-bit file count, then per file a 16-bit name length, the
// name (folders joined by "/"), a 32-bit size and the bytes; little-endian.
// The folder is a stranger's: only plain files and folders are taken, links
// and everything else are left out with a word, and the sizes are bounded.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm {

struct PackageLimits {
  size_t files = 10000;
  uint64_t bytes = 256ull << 20;
  int depth = 16;
};

struct PackedFile {
  std::string name;  // relative, "/" between folders
  std::vector<uint8_t> bytes;
};

struct GamePackage {
  std::vector<PackedFile> files;     // sorted by name
  std::vector<std::string> skipped;  // what was left out, and why
};

// Throws std::runtime_error naming the file and the problem.
GamePackage collectGameFolder(const std::filesystem::path& dir, const PackageLimits& limits = {});
std::vector<uint8_t> encodePackage(const GamePackage& package);

}  // namespace qm
