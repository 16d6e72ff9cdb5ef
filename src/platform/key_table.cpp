#include "platform/key_table.h"

#include <array>

namespace qm {

namespace {

// Make codes may repeat, as 28 does for Enter and NumpadEnter. Usages and names must not: for a
// repeated usage the later row would win in buildTable, for a repeated name the earlier one in the
// search.
struct KeyCode {
  int usage;              // USB HID usage, keyboard page
  std::string_view name;  // KeyboardEvent.code
  uint8_t make;
};

// The cursor block and the keypad share their codes, as the game reads keys
// without the extended-key prefix; both Ctrl and both Alt keys are one key.
constexpr KeyCode kKeys[] = {
    {41, "Escape", 1},
    {30, "Digit1", 2},
    {31, "Digit2", 3},
    {32, "Digit3", 4},
    {33, "Digit4", 5},
    {34, "Digit5", 6},
    {35, "Digit6", 7},
    {36, "Digit7", 8},
    {37, "Digit8", 9},
    {38, "Digit9", 10},
    {39, "Digit0", 11},
    {45, "Minus", 12},
    {46, "Equal", 13},
    {43, "Tab", 15},
    {20, "KeyQ", 16},
    {26, "KeyW", 17},
    {8, "KeyE", 18},
    {21, "KeyR", 19},
    {23, "KeyT", 20},
    {28, "KeyY", 21},
    {24, "KeyU", 22},
    {12, "KeyI", 23},
    {18, "KeyO", 24},
    {19, "KeyP", 25},
    {47, "BracketLeft", 26},
    {48, "BracketRight", 27},
    {40, "Enter", 28},
    {88, "NumpadEnter", 28},
    {224, "ControlLeft", 29},
    {228, "ControlRight", 29},
    {4, "KeyA", 30},
    {22, "KeyS", 31},
    {7, "KeyD", 32},
    {9, "KeyF", 33},
    {10, "KeyG", 34},
    {11, "KeyH", 35},
    {13, "KeyJ", 36},
    {14, "KeyK", 37},
    {15, "KeyL", 38},
    {51, "Semicolon", 39},
    {52, "Quote", 40},
    {53, "Backquote", 41},
    {225, "ShiftLeft", 42},
    {49, "Backslash", 43},
    {29, "KeyZ", 44},
    {27, "KeyX", 45},
    {6, "KeyC", 46},
    {25, "KeyV", 47},
    {5, "KeyB", 48},
    {17, "KeyN", 49},
    {16, "KeyM", 50},
    {54, "Comma", 51},
    {55, "Period", 52},
    {56, "Slash", 53},
    {84, "NumpadDivide", 53},
    {229, "ShiftRight", 54},
    {85, "NumpadMultiply", 55},
    {226, "AltLeft", 56},
    {230, "AltRight", 56},
    {44, "Space", 57},
    {57, "CapsLock", 58},
    {62, "F5", 63},
    {64, "F7", 65},
    {83, "NumLock", 69},
    {71, "ScrollLock", 70},
    {95, "Numpad7", 71},
    {74, "Home", 71},
    {96, "Numpad8", 72},
    {82, "ArrowUp", 72},
    {97, "Numpad9", 73},
    {75, "PageUp", 73},
    {86, "NumpadSubtract", 74},
    {92, "Numpad4", 75},
    {80, "ArrowLeft", 75},
    {93, "Numpad5", 76},
    {94, "Numpad6", 77},
    {79, "ArrowRight", 77},
    {87, "NumpadAdd", 78},
    {89, "Numpad1", 79},
    {77, "End", 79},
    {90, "Numpad2", 80},
    {81, "ArrowDown", 80},
    {91, "Numpad3", 81},
    {78, "PageDown", 81},
    {98, "Numpad0", 82},
    {73, "Insert", 82},
    {99, "NumpadDecimal", 83},
    {76, "Delete", 83},};

// The keys the window (or the page) keeps for itself. A new one is a line
// here and its WindowKey; the page learns the list from the platform.
struct WindowKeyCode {
  int usage;
  std::string_view name;
  WindowKey key;
};
constexpr WindowKeyCode kWindowKeys[] = {
    {58, "F1", WindowKey::Slot1},  // load; with Shift, save
    {59, "F2", WindowKey::Slot2},
    {60, "F3", WindowKey::Slot3},
    {61, "F4", WindowKey::Slot4},
    {63, "F6", WindowKey::QuickSave},  // F5 is the editor's: it saves the map
    {65, "F8", WindowKey::QuickLoad},
    {66, "F9", WindowKey::StatePanel},
    {67, "F10", WindowKey::FastForward},
    {68, "F11", WindowKey::FullScreen},
    {69, "F12", WindowKey::Screenshot},
    // Neither the game nor the editor gives Backspace a meaning.
    {42, "Backspace", WindowKey::Rewind},
};

// Must exceed the highest usage in the list, 230 for AltRight.
constexpr int kUsages = 256;

constexpr std::array<uint8_t, kUsages> buildTable() {
  // Zero-filled first, so a usage without a row, such as 67, reads as 0.
  std::array<uint8_t, kUsages> table{};
  for (const KeyCode& k : kKeys) table[static_cast<size_t>(k.usage)] = k.make;
  return table;
}

// Built at compile time, so the table is ready before other static objects are constructed, and a
// row with a usage outside it stops the build.
constexpr std::array<uint8_t, kUsages> kTable = buildTable();

}  // namespace

uint8_t setOneMakeCode(int usbUsage) {
  // The sign has to be tested before the cast, which would turn -1 into a huge index.
  if (usbUsage < 0 || usbUsage >= kUsages) return 0;
  return kTable[static_cast<size_t>(usbUsage)];
}

// The match is exact, letter case included: "ArrowUp" gives 72, "arrowup" gives 0.
uint8_t setOneMakeCodeForKeyName(std::string_view name) {
  for (const KeyCode& k : kKeys)
    if (k.name == name) return k.make;
  return 0;
}

WindowKey windowKey(int usbUsage) {
  for (const WindowKeyCode& k : kWindowKeys)
    if (k.usage == usbUsage) return k.key;
  return WindowKey::None;
}

WindowKey windowKeyForName(std::string_view name) {
  for (const WindowKeyCode& k : kWindowKeys)
    if (k.name == name) return k.key;
  return WindowKey::None;
}

void forEachWindowKey(const std::function<void(std::string_view, WindowKey)>& visit) {
  for (const WindowKeyCode& k : kWindowKeys) visit(k.name, k.key);
}

}  // namespace qm
