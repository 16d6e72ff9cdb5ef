// A game controller in the real window: its buttons reach the keyboard port
// at the window's sync points, like typed keys, and are recorded the same way.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/sdl_platform.h"
#include "support/temp_game.h"
#include "support/virtual_display.h"

namespace qm {
namespace {

TEST(WindowGamepad, ButtonsReachThePortAtTheWindowsSyncPoints) {
  if (!test::onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  test::VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << display.log();
  // Each test runs in a process of its own: the variables stay in this one.
  ::setenv("DISPLAY", display.name().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  test::TempGameDir dir;
  SdlPlatform window(GameFiles(dir.path()), 1, WindowOptions{1, false, "Quillmarsh", dir.path(), false, true});
  window.setDisplayMode();
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr);
  std::vector<std::pair<double, uint8_t>> delivered;
  window.setDeliveryObserver([&](double ms, uint8_t byte) { delivered.push_back({ms, byte}); });
  window.pollKeyboard();  // the controller is announced and taken
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  window.pollKeyboard();
  EXPECT_EQ(window.keyboardPort(), 29) << "South is Ctrl";
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
  window.waitForRetrace();
  window.pollKeyboard();
  EXPECT_EQ(window.keyboardPort(), 0x9D);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0], (std::pair<double, uint8_t>{2, 29}));
  EXPECT_GT(delivered[1].first, delivered[0].first);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
  window.restore();
}

}  // namespace
}  // namespace qm
