/*
 * Turns controller events into key presses and releases on a RealKeyQueue. The pad is found by its
 * joystick instance id, and each button or stick state goes through set(), which drops repeats and
 * counts holders per make code across all pads. A key shared by several sources therefore goes up
 * only with the last of them.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <SDL2/SDL.h>

#include <iterator>

namespace qm {

namespace {

struct ButtonKey {
  SDL_GameControllerButton button;
  uint8_t make;
};

constexpr ButtonKey kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 72},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 80},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 75},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 77},
    {SDL_CONTROLLER_BUTTON_A, 29},          {SDL_CONTROLLER_BUTTON_START, 56},
    {SDL_CONTROLLER_BUTTON_BACK, 1},        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 74},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 78}, {SDL_CONTROLLER_BUTTON_X, 57},
};
constexpr size_t kButtonCount = std::size(kButtons);
// The stick's four directions follow the buttons: left, right, up, down.
constexpr uint8_t kStickKeys[4] = {75, 77, 72, 80};

uint8_t sourceKey(size_t source) {
  return source < kButtonCount ? kButtons[source].make : kStickKeys[source - kButtonCount];
}

}  // namespace

// Sources index Pad::held, which has 16 entries: 10 buttons and 4 stick directions take 0 to 13.
static_assert(std::size(kButtons) + 4 <= 16);

SdlGamepads::~SdlGamepads() {
  for (auto& [id, pad] : pads_)
    if (pad.controller) SDL_GameControllerClose(pad.controller);
}

void SdlGamepads::set(Pad& pad, size_t source, bool held, RealKeyQueue& keys) {
  // A moving stick reports the same direction again and again; counting it each time would leave
  // the key held after the stick is centred.
  if (pad.held[source] == held) return;
  pad.held[source] = held;
  // The D-pad and the stick may hold the same arrow: it is up when neither does.
  const uint8_t make = sourceKey(source);
  // D-pad left and stick left both give 75: holding both counts 0, 1, 2 with one press, and
  // letting go counts back to 0 with one release.
  if (held && holders_[make]++ == 0) keys.press(make);
  if (!held && --holders_[make] == 0) keys.release(make);
}

void SdlGamepads::releaseAll(Pad& pad, RealKeyQueue& keys) {
  for (size_t s = 0; s < kButtonCount + 4; ++s) set(pad, s, false, keys);
}

bool SdlGamepads::handle(const SDL_Event& e, RealKeyQueue& keys) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
      if (!controller) return true;
      // The added event carries a device index, while the later events carry the instance id, so
      // pads are keyed by the latter.
      const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      Pad& pad = pads_[id];
      if (pad.controller) SDL_GameControllerClose(controller);  // announced twice
      else pad.controller = controller;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return true;
      // holders_ outlives the pad, so its counts must drop before the entry is erased.
      releaseAll(it->second, keys);
      SDL_GameControllerClose(it->second.controller);
      pads_.erase(it);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      if (it == pads_.end()) return true;
      for (size_t s = 0; s < kButtonCount; ++s)
        if (kButtons[s].button == e.cbutton.button) set(it->second, s, e.type == SDL_CONTROLLERBUTTONDOWN, keys);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = pads_.find(e.caxis.which);
      if (it == pads_.end()) return true;
      const int value = e.caxis.value;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        set(it->second, kButtonCount + 0, value < -kDeadZone, keys);
        set(it->second, kButtonCount + 1, value > kDeadZone, keys);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        set(it->second, kButtonCount + 2, value < -kDeadZone, keys);
        set(it->second, kButtonCount + 3, value > kDeadZone, keys);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace qm
