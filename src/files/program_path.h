#pragma once
// The running program's own file, for what an installed program finds
// beside it (program_path_posix.cpp, program_path_windows.cpp).
#include <filesystem>
#include <optional>

namespace qm {

std::optional<std::filesystem::path> programPath();

}  // namespace qm
