#pragma once
// Reading the files a Tiled map consists of, every one of them at most
// `limit` bytes: the map the user names, and the tilesets its paths name,
// which must lie below the map's folder and be reached through no link.
#include <cstddef>
#include <filesystem>
#include <string>

namespace qm::tools {

// The file the user named (links followed). Throws std::runtime_error with
// the reason ("is a folder", "holds more than ... bytes").
std::string readNamedFile(const std::filesystem::path& path, size_t limit);

// The file `relative` (a Tiled path, "/" between the parts) below `folder`.
// Throws std::runtime_error with the reason, such as "leads out of the
// map's folder" or "leads through the link \"sets\"".
std::string readFileInside(const std::filesystem::path& folder, const std::string& relative, size_t limit);

}  // namespace qm::tools
