// Game controllers through SDL's own virtual controller: no hardware, the
// real event path from SDL's joystick layer to key bytes.
#include "platform/sdl/sdl_gamepad.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace qm {
namespace {

// Each test attaches a virtual controller, changes its buttons and axes through stick, and reads
// the resulting key bytes from keys. SdlGamepads sees nothing until pump runs.
struct Gamepad : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump();  // the controller is announced and opened
    stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
  }
  void TearDown() override {
    if (stick) SDL_JoystickClose(stick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    // Lets pads handle the removal while the subsystem is still running.
    pump();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void pump() {
    // Turns the virtual controller's current state into events, which the loop then hands to pads.
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.handle(e, keys);
  }
  std::vector<uint8_t> bytes() {
    pump();
    // One take is one read by the game, and a release waits for the read after its press, so a tap
    // needs several rounds.
    std::vector<uint8_t> out;
    while (!keys.empty()) keys.take(true, out);
    return out;
  }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0); }

  SdlGamepads pads;
  RealKeyQueue keys;
  int device = -1;
  SDL_Joystick* stick = nullptr;
};

TEST_F(Gamepad, ButtonsGiveTheirKeysMakeAndBreakCodes) {
  const std::pair<SDL_GameControllerButton, uint8_t> table[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 72},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 80},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 75},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 77},
      {SDL_CONTROLLER_BUTTON_A, 29},            {SDL_CONTROLLER_BUTTON_BACK, 1},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 74}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 78},
      {SDL_CONTROLLER_BUTTON_X, 57},            {SDL_CONTROLLER_BUTTON_START, 56}};
  for (auto [b, make] : table) {
    SCOPED_TRACE(int(make));
    button(b, true);
    // Without this pump the release would overwrite the button's state before SDL had reported the
    // press.
    pump();
    // The release is queued before anything is read, because key 56, on the Start button, is held
    // back until something follows it.
    button(b, false);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{make, static_cast<uint8_t>(make | 0x80)}));
  }
  button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(bytes(), std::vector<uint8_t>{}) << "East has no key";
}

TEST_F(Gamepad, TheLeftStickIsTheArrowsOutsideItsDeadZoneAndSharesThemWithTheDPad) {
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, SdlGamepads::kDeadZone - 100);
  EXPECT_EQ(bytes(), std::vector<uint8_t>{}) << "inside the dead zone";
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  EXPECT_EQ(bytes(), std::vector<uint8_t>{77});
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  // The D-pad must be seen holding Right before the stick lets go of it. No second 77 appears
  // below, so a key already held is not pressed twice.
  pump();
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_EQ(bytes(), std::vector<uint8_t>{75}) << "Right stays held by the D-pad";
  // The last holder lets go, and only now does the break code 77 | 0x80 = 0xCD come.
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(bytes(), std::vector<uint8_t>{0xCD});
  // Left is still held on the other axis, so Down is the only new byte.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(bytes(), std::vector<uint8_t>{80});
}

TEST_F(Gamepad, UnpluggingReleasesWhatTheControllerHeld) {
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(bytes(), std::vector<uint8_t>{29});
  // The test closes its own handle and clears both fields, so TearDown does not close or detach a
  // second time.
  SDL_JoystickClose(stick);
  stick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  device = -1;
  // No button was released: the break code comes from the removal event that this call pumps.
  EXPECT_EQ(bytes(), std::vector<uint8_t>{0x9D});
}

}  // namespace
}  // namespace qm
