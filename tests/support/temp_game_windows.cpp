#include "support/temp_game.h"

#include <windows.h>

#include <random>
#include <stdexcept>

namespace qm::test {

namespace fs = std::filesystem;

// A fresh folder of a random name, made exclusively (as mkdtemp does).
TempGameDir::TempGameDir() {
  std::random_device device;
  for (;;) {
    const fs::path candidate = fs::temp_directory_path() / ("quillmarsh-test-" + std::to_string(device()));
    if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot make a temporary folder");
  }
}

}  // namespace qm::test
