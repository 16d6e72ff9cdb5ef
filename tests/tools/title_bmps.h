#pragma once
// Title pictures in the engine's own layout and stored top row first, for
// the checker's tests.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::test {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 320, kHeight = 100;
constexpr size_t kPixelStart = 1078;

uint32_t get32(const Bytes& b, size_t at);
void put32(Bytes& b, size_t at, uint32_t v);
// The engine's own layout, indices 0..15 only.
Bytes plainBmp();
// Rows reversed and the height negated.
Bytes topDown(Bytes b);

}  // namespace qm::test
