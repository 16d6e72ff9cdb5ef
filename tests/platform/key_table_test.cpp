/*
 * Checks the two routes from a key to its number, the SDL scancode and the page's key name,
 * against one list of expected make codes, so the two must agree. Keys that the window or page
 * uses go through a second pair of lookups, windowKey and windowKeyForName. The tests also hold
 * the two sets apart: a listed window key must have no make code.
 */
#include "platform/key_table.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace qm {
namespace {

// Each physical key as SDL names it and as a web page names it.
struct KeyCase {
  SDL_Scancode sdl;
  const char* name;
  int make;
};

// Several keys share a code on purpose: both Ctrl keys give 29, and Up and keypad 8 both give 72.
// The two Shift keys do not, with 42 and 54.
constexpr KeyCase kCases[] = {
    {SDL_SCANCODE_ESCAPE, "Escape", 1},      {SDL_SCANCODE_LCTRL, "ControlLeft", 29},
    {SDL_SCANCODE_RCTRL, "ControlRight", 29}, {SDL_SCANCODE_LALT, "AltLeft", 56},
    {SDL_SCANCODE_RALT, "AltRight", 56},     {SDL_SCANCODE_LSHIFT, "ShiftLeft", 42},
    {SDL_SCANCODE_RSHIFT, "ShiftRight", 54}, {SDL_SCANCODE_SPACE, "Space", 57},
    {SDL_SCANCODE_F5, "F5", 63},             {SDL_SCANCODE_UP, "ArrowUp", 72},
    {SDL_SCANCODE_KP_8, "Numpad8", 72},      {SDL_SCANCODE_LEFT, "ArrowLeft", 75},
    {SDL_SCANCODE_KP_4, "Numpad4", 75},      {SDL_SCANCODE_RIGHT, "ArrowRight", 77},
    {SDL_SCANCODE_KP_6, "Numpad6", 77},      {SDL_SCANCODE_DOWN, "ArrowDown", 80},
    {SDL_SCANCODE_KP_2, "Numpad2", 80},      {SDL_SCANCODE_KP_MINUS, "NumpadSubtract", 74},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd", 78}, {SDL_SCANCODE_A, "KeyA", 30},
    {SDL_SCANCODE_Q, "KeyQ", 16},            {SDL_SCANCODE_Z, "KeyZ", 44},
    {SDL_SCANCODE_M, "KeyM", 50},            {SDL_SCANCODE_1, "Digit1", 2},
    {SDL_SCANCODE_0, "Digit0", 11},          {SDL_SCANCODE_RETURN, "Enter", 28},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter", 28}, {SDL_SCANCODE_GRAVE, "Backquote", 41},
    {SDL_SCANCODE_APOSTROPHE, "Quote", 40},  {SDL_SCANCODE_DELETE, "Delete", 83},
};

TEST(KeyTable, SdlScancodesAndPageKeyNamesGiveTheSameSetOneMakeCodes) {
  for (const KeyCase& k : kCases) {
    EXPECT_EQ(setOneMakeCode(k.sdl), k.make) << "scancode " << k.sdl;
    EXPECT_EQ(setOneMakeCodeForKeyName(k.name), k.make) << k.name;
  }
}

TEST(KeyTable, PlatformKeysAndUnknownKeysGiveNothing) {
  // F9 to F12 belong to the window or the page and never reach the game.
  for (SDL_Scancode key : {SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_F12,
                           SDL_SCANCODE_AUDIOPLAY})
    EXPECT_EQ(setOneMakeCode(key), 0);
  // Names must match exactly: a wrong case, a trailing space or an empty name finds nothing.
  for (const char* name : {"F9", "F10", "F11", "F12", "MediaPlayPause", "", "keya", "KeyA ", "Unidentified"})
    EXPECT_EQ(setOneMakeCodeForKeyName(name), 0) << name;
  // -1 and SDL_NUM_SCANCODES lie just outside the scancode range on either side, and must give 0
  // like an unknown key.
  EXPECT_EQ(setOneMakeCode(-1), 0);
  EXPECT_EQ(setOneMakeCode(SDL_NUM_SCANCODES), 0);
}

TEST(KeyTable, TheWindowKeysAreOneTableForTheWindowAndThePage) {
  struct WindowCase {
    SDL_Scancode sdl;
    const char* name;
    WindowKey key;
  };
  // The None rows matter too: F5, F7 and Escape sit among the window keys but must not be taken by
  // the window.
  constexpr WindowCase kWindowCases[] = {
      {SDL_SCANCODE_F9, "F9", WindowKey::StatePanel},   {SDL_SCANCODE_F10, "F10", WindowKey::FastForward},
      {SDL_SCANCODE_F11, "F11", WindowKey::FullScreen}, {SDL_SCANCODE_F12, "F12", WindowKey::Screenshot},
      {SDL_SCANCODE_F1, "F1", WindowKey::Slot1},        {SDL_SCANCODE_F4, "F4", WindowKey::Slot4},
      {SDL_SCANCODE_F6, "F6", WindowKey::QuickSave},    {SDL_SCANCODE_F8, "F8", WindowKey::QuickLoad},
      {SDL_SCANCODE_F5, "F5", WindowKey::None},         {SDL_SCANCODE_F7, "F7", WindowKey::None},
      {SDL_SCANCODE_BACKSPACE, "Backspace", WindowKey::Rewind}, {SDL_SCANCODE_ESCAPE, "Escape", WindowKey::None},
  };
  for (const WindowCase& k : kWindowCases) {
    EXPECT_EQ(windowKey(k.sdl), k.key) << k.name;
    EXPECT_EQ(windowKeyForName(k.name), k.key) << k.name;
  }
  int listed = 0;
  // Walks the real table, so an entry the cases above leave out is still checked for agreement
  // with the lookup by name.
  forEachWindowKey([&](std::string_view name, WindowKey key) {
    ++listed;
    EXPECT_EQ(windowKeyForName(name), key) << name;
    EXPECT_EQ(setOneMakeCodeForKeyName(name), 0) << name;
  });
  // The cases above name nine window keys and the table holds eleven, so adding or dropping an
  // entry fails here.
  EXPECT_EQ(listed, 11);
  EXPECT_EQ(setOneMakeCode(SDL_SCANCODE_F5), 63) << "F5 stays the editor's";
}

}  // namespace
}  // namespace qm
