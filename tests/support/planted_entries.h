#pragma once
// Entries of a game folder that are neither a plain file nor a folder,
// among those an output path may name.
#include <filesystem>

namespace qm::test {

// Plants in `folder` the link "inlink" to its file "plain", the dangling
// link "dangling" and, as root, "null", a character device like /dev/null.
// Windows has its devices in every folder already (nul, con ...), and its
// standard library makes no links (nor may a user without a privilege):
// nothing is made there.
void plantLinksAndDevice(const std::filesystem::path& folder);

}  // namespace qm::test
