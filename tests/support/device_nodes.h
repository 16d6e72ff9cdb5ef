#pragma once
// A device inside a game folder, among the entries an output path may name.
#include <filesystem>

namespace qm::test {

// As root on Linux, a character device like /dev/null at `at`; as another
// user nothing. Windows has its devices in every folder already (nul, con
// ...), so nothing is made there either.
void plantNullDevice(const std::filesystem::path& at);

}  // namespace qm::test
