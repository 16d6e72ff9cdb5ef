#pragma once
// Every reader fed with one untrusted file: the shared body of the fuzz
// targets (fuzz/) and of the regression tests over inputs that once failed.
// A fatal error or the normal end of a run is the expected outcome for a bad
// file and is caught here; anything else escaping (another exception, a
// broken round trip) is a fault, as is every sanitizer report.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::test {

struct ReaderFeed {
  std::string name;
  // Writes what the reader needs besides the fed file into an empty folder.
  std::function<void(const std::filesystem::path& game)> prepare;
  // Puts the bytes in place and runs the reader on a fresh headless game.
  std::function<void(const std::filesystem::path& game, std::span<const uint8_t> bytes)> feed;
};

const std::vector<ReaderFeed>& readerFeeds();
// Throws std::out_of_range for an unknown name.
const ReaderFeed& readerFeed(std::string_view name);

// Writes a file by its game name below `game`, making folders as needed.
void putGameFile(const std::filesystem::path& game, std::string_view gameName, std::span<const uint8_t> bytes);

}  // namespace qm::test
