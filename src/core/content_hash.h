#pragma once
// A 64-bit hash of a run of bytes, the same on every machine: it tells
// whether a game file or a saved state is the one it was.
#include <cstdint>
#include <span>

namespace qm {

uint64_t contentHash(std::span<const uint8_t> bytes);

}  // namespace qm
