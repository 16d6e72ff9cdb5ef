/*
 * Puts entries that are no regular files into a folder: two symbolic links and, for root only, a
 * character device.
 */
#include "support/special_entries.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qm::test {

namespace fs = std::filesystem;

void plantSpecialEntries(const fs::path& folder) {
  fs::create_symlink("plain", folder / "inlink");
  fs::create_symlink("nothing", folder / "dangling");
  // Making a device node needs root's rights, so a run as another user gets the two links alone.
  if (::geteuid() == 0) ::mknod((folder / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3));
}

}  // namespace qm::test
