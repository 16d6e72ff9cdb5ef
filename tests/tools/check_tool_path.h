#pragma once
// The built quillmarsh-check, for the tests that run it on game folders.
#include <filesystem>

namespace qm::test {

inline const std::filesystem::path& checkTool() {
  static const std::filesystem::path path = std::filesystem::path(QM_BINARY_DIR) / "tools/check/quillmarsh-check";
  return path;
}

}  // namespace qm::test
