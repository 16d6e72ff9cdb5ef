#include "support/device_nodes.h"

namespace qm::test {

// Every folder already names the devices (game\nul is the null device):
// there is no node to make.
void plantNullDevice(const std::filesystem::path&) {}

}  // namespace qm::test
