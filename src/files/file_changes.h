#pragma once
// A count that moves on at every change to any file or folder, where the
// file system keeps one: the page's in-memory files. Natively there is none
// and only a file's identity tells whether it changed.
#include <cstdint>
#include <optional>

namespace qm {

std::optional<uint64_t> fileSystemChangeCount();

}  // namespace qm
