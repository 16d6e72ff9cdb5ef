/*
 * Makes links with relative targets, which resolve within the folder itself, and asks
 * makeNullDevice for the device.
 */
#include "support/planted_entries.h"

#include "support/null_device.h"

namespace qm::test {

namespace fs = std::filesystem;

void plantLinksAndDevice(const fs::path& folder) {
  fs::create_symlink("plain", folder / "inlink");
  fs::create_symlink("nothing", folder / "dangling");
  makeNullDevice(folder / "null");
}

}  // namespace qm::test
