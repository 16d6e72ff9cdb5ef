#pragma once
// The picture a test's run ends with against tests/NAME.png, pixel by pixel,
// so that a picture saved again by another program still compares equal.
#include <cstdint>
#include <span>
#include <string>

namespace qm::gametest {

// Empty when they show the same; else how they differ ("1234 pixels differ,
// the first at (5, 7)") or why the picture cannot be read.
std::string screenDifference(std::span<const uint8_t> expectedPng, std::span<const uint8_t> screenRgb);

}  // namespace qm::gametest
