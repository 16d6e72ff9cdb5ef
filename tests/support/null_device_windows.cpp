/*
 * Gives NUL as the null device and declines to make another.
 */
#include "support/null_device.h"

namespace qm::test {

const char* nullDevice() { return "NUL"; }

bool makeNullDevice(const std::filesystem::path&) { return false; }

}  // namespace qm::test
