/*
 * Asks Windows for the program's path, doubling the buffer until it fits.
 */
#include "files/program_path.h"

#include <windows.h>

#include <string>

namespace qm {

std::optional<std::filesystem::path> programPath() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (size == 0) return std::nullopt;
    // A truncated path returns the buffer's full size, so only a smaller one is whole.
    if (size < name.size()) {
      name.resize(size);
      return std::filesystem::path(name);
    }
    if (name.size() >= 32768) return std::nullopt;
    name.resize(name.size() * 2);
  }
}

}  // namespace qm
