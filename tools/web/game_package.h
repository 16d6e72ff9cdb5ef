#pragma once
// A game folder as one file the page unpacks into the engine's files. The
// file is a zlib stream (what the browser's DecompressionStream("deflate")
// takes) of "QMPACK1\n", a 32-bit file count, then per file a 16-bit name
// length, the name (folders joined by "/"), a 32-bit size and the bytes;
// little-endian. src/platform/web/game_package.js reads it, with the same limit, which
// quillmarsh-web writes into it.
// The folder is a stranger's: only plain files with one name and folders
// are taken, links, dot files, temporaries and everything else are left out
// with a word, and the sizes are bounded.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qm {

// The unpacked package at most: far more than a game for a 320x200 screen holds.
constexpr uint64_t kLargestPackage = 256ull << 20;

// A game's own icon at its top (any case), which becomes the page's icon
// rather than a file of the package.
constexpr const char* kGameIcon = "icon.png";

struct PackageLimits {
  size_t files = 10000;
  uint64_t bytes = kLargestPackage;
  int depth = 16;
};

struct PackageRules {
  // What quillmarsh-new writes beside the game (its sources and build file),
  // the PNGs in pictures/ that build.sh makes BMPs of and tests stay out;
  // more by fnmatch pattern, matched against the relative path and the name
  // alone, in any case.
  std::vector<std::string> exclude;
};

struct PackedFile {
  std::string name;  // relative, "/" between folders
  std::filesystem::path path;
  uint64_t size = 0;
};

struct GamePackage {
  std::vector<PackedFile> files;     // sorted by name
  std::vector<std::string> skipped;  // what was left out, and why (printable)
};

using PackageSink = std::function<void(std::span<const uint8_t>)>;

// Lists the files to pack; throws std::runtime_error naming the file and the problem.
GamePackage collectGameFolder(const std::filesystem::path& dir, const PackageRules& rules = {},
                              const PackageLimits& limits = {});
// The package, compressed, to `sink` piece by piece, each file read again
// and refused when it changed since it was listed.
void writePackage(const GamePackage& package, const PackageSink& sink);

}  // namespace qm
