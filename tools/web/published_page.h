#pragma once
// A page that plays one game in a browser: the engine's files, the game's
// package, its icon and a page titled after the game; written into a folder
// (all its files together or none) or as one zip.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game_package.h"

namespace qm {

struct PublishRequest {
  std::filesystem::path gameDir;
  std::filesystem::path outDir;     // empty: no folder
  std::filesystem::path zipFile;    // empty: no zip
  std::filesystem::path engineDir;  // the browser build's engine folder
  std::string title;                // empty: the game folder's name
  std::string description;          // empty: one made from the title
  PackageRules rules;
  bool force = false;               // write into an OUT_DIR holding files of others
};

struct WrittenFile {
  std::string name;
  uint64_t bytes = 0;
};

struct PublishResult {
  std::vector<WrittenFile> written;
  std::vector<std::string> skipped;  // files of the game left out, and why
};

// Throws std::runtime_error naming the file and the problem; a file it
// replaces is either the old one or the new one, never a part.
PublishResult publishGame(const PublishRequest& request, const PackageLimits& limits = {});

// Where an installed quillmarsh-web finds the engine, from its own location.
std::filesystem::path installedEngineDir();

}  // namespace qm
