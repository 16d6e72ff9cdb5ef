#pragma once
// The system's null device: a stream that takes everything (/dev/null, NUL
// on Windows); and one as an entry of a folder, where the system has such
// entries and lets the test make one (Linux, as root). Windows has none:
// its devices are reserved names, which the files layer refuses in a game.
#include <filesystem>

namespace qm::test {

const char* nullDevice();
// False where no device was made.
bool makeNullDevice(const std::filesystem::path& at);

}  // namespace qm::test
