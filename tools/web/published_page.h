#pragma once
// A folder that plays one game in a browser: the engine's files, the game's
// package and a page titled after the game.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game_package.h"

namespace qm {

struct PublishRequest {
  std::filesystem::path gameDir;
  std::filesystem::path outDir;
  std::filesystem::path engineDir;  // the browser build's engine folder
  std::string title;                // empty: the game folder's name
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

std::string escapeHtml(std::string_view text);

}  // namespace qm
