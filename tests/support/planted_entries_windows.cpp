#include "support/planted_entries.h"

namespace qm::test {

// Every folder already names the devices (folder\nul is the null device),
// and the standard library makes no links: there is nothing to plant.
void plantLinksAndDevice(const std::filesystem::path&) {}

}  // namespace qm::test
