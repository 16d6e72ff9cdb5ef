/*
 * Reports no change count, so callers fall back on file identities.
 */
#include "files/file_changes.h"

namespace qm {

std::optional<uint64_t> fileSystemChangeCount() { return std::nullopt; }

}  // namespace qm
