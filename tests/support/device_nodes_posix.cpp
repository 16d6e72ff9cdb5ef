/*
 * Makes the device node with mknod under an effective root user, ignoring its result.
 */
#include "support/device_nodes.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qm::test {

void plantNullDevice(const std::filesystem::path& at) {
  if (::geteuid() == 0) ::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3));
}

}  // namespace qm::test
