#pragma once
// Test fixtures: a temporary game folder on disk, and a game state wired to
// a headless platform running in it.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_context.h"
#include "platform/platform.h"

namespace qm::test {

class TempGameDir {
 public:
  TempGameDir();
  ~TempGameDir();
  TempGameDir(const TempGameDir&) = delete;
  TempGameDir& operator=(const TempGameDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file by its game name ("tiles\x.pal"), making folders as needed.
  void write(std::string_view gameName, std::string_view bytes) const;
  void write(std::string_view gameName, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> read(std::string_view gameName) const;
  std::filesystem::path real(std::string_view gameName) const;

 private:
  std::filesystem::path path_;
};

// The regular files below `dir`, as paths relative to it with forward slashes.
std::set<std::string> regularFilesBelow(const std::filesystem::path& dir);

// A game state with its start values on a headless platform in a temp folder.
struct HeadlessGame {
  explicit HeadlessGame(DeveloperSettings settings = {}, uint64_t seed = 1);
  TempGameDir dir;
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Game> state;
  Game& g() { return *state; }
};

}  // namespace qm::test
