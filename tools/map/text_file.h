#pragma once
// Writes a whole text file beside its target and renames it over it, so a
// failed write leaves the old file as it was.
#include <filesystem>
#include <string>

namespace qm::tools {

// Throws std::runtime_error naming the file.
void writeTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace qm::tools
