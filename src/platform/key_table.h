#pragma once
// The one table that turns a physical key into its PC set-1 make code,
// shared by every platform with a real keyboard. A key is named by its USB
// HID usage (which SDL's scancodes are) or by the name a web page's key
// events give it (KeyboardEvent.code). The window's own keys (F9-F12, and
// the saved states' F1-F4, F6 and F8, and Backspace held for the rewind)
// are here too, so that the window and the page keep the same ones from the game.
#include <cstdint>
#include <functional>
#include <string_view>

namespace qm {

// Make code 1..127, or 0 for keys the PC set lacks.
uint8_t setOneMakeCode(int usbUsage);
uint8_t setOneMakeCodeForKeyName(std::string_view name);

// A key that belongs to the window and never reaches the game. The page
// knows them by number: new ones go at the end.
enum class WindowKey {
  None, StatePanel, FastForward, FullScreen, Screenshot, Slot1, Slot2, Slot3, Slot4, QuickSave, QuickLoad, Rewind
};
WindowKey windowKey(int usbUsage);
WindowKey windowKeyForName(std::string_view name);
void forEachWindowKey(const std::function<void(std::string_view name, WindowKey key)>& visit);

}  // namespace qm
