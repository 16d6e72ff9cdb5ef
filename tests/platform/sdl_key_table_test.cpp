/*
 * Compares setOneMakeCode with a table of expected codes and checks that keys without a code give
 * 0.
 */
#include "platform/sdl_key_table.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(SdlKeyTable, TranslatesToSetOneMakeCodes) {
  // Several keys share one code: both Ctrl keys give 29, both Alt keys 56, and each arrow the same
  // as its keypad digit, such as 72 for Up and keypad 8. The two Shift keys stay apart, 42 and 54.
  const std::pair<SDL_Scancode, int> cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_LCTRL, 29},    {SDL_SCANCODE_RCTRL, 29},
      {SDL_SCANCODE_LALT, 56},   {SDL_SCANCODE_RALT, 56},     {SDL_SCANCODE_LSHIFT, 42},
      {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_SPACE, 57},    {SDL_SCANCODE_F5, 63},
      {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_KP_8, 72},     {SDL_SCANCODE_LEFT, 75},
      {SDL_SCANCODE_KP_4, 75},   {SDL_SCANCODE_RIGHT, 77},    {SDL_SCANCODE_KP_6, 77},
      {SDL_SCANCODE_DOWN, 80},   {SDL_SCANCODE_KP_2, 80},     {SDL_SCANCODE_KP_MINUS, 74},
      {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_Z, 44},      {SDL_SCANCODE_1, 2},         {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_RETURN, 28},
  };
  for (auto [key, code] : cases) EXPECT_EQ(setOneMakeCode(key), code) << "scancode " << key;
}

TEST(SdlKeyTable, WindowKeysAndUnknownKeysGiveNothing) {
  // F9 to F12 belong to the window and never reach the game.
  for (SDL_Scancode key : {SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_F12, SDL_SCANCODE_AUDIOPLAY})
    EXPECT_EQ(setOneMakeCode(key), 0);
  // The nearest values outside SDL's range on either side: they give 0 like an unknown key.
  EXPECT_EQ(setOneMakeCode(-1), 0);
  EXPECT_EQ(setOneMakeCode(SDL_NUM_SCANCODES), 0);
}

}  // namespace
}  // namespace qm
