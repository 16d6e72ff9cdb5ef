/*
 * Reads the /proc/self/exe link for the program's path; a failed read gives no value.
 */
#include "files/program_path.h"

#include <system_error>

namespace qm {

std::optional<std::filesystem::path> programPath() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return program;
}

}  // namespace qm
