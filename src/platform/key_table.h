#pragma once
// The one table that turns a physical key into its PC set-1 make code,
// shared by every platform with a real keyboard. A key is named by its USB
// HID usage (which SDL's scancodes are) or by the name a web page's key
// events give it (KeyboardEvent.code).
#include <cstdint>
#include <string_view>

namespace qm {

// Make code 1..127, or 0 for keys the PC set lacks.
uint8_t setOneMakeCode(int usbUsage);
uint8_t setOneMakeCodeForKeyName(std::string_view name);

}  // namespace qm
