/*
 * Gives the null device's path and makes such a node elsewhere, trying mknod only for an effective
 * root user.
 */
#include "support/null_device.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qm::test {

const char* nullDevice() { return "/dev/null"; }

bool makeNullDevice(const std::filesystem::path& at) {
  return ::geteuid() == 0 && ::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

}  // namespace qm::test
