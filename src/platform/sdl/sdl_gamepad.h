#pragma once
// Game controllers as a keyboard, through SDL's game-controller API with
// hot-plugging: D-pad and left stick are the arrows, South (A) Ctrl, Start
// Alt, Back Esc, the shoulder buttons keypad - and +, West (X) Space.
#include <array>
#include <cstdint>
#include <map>

#include "platform/real_key_queue.h"

union SDL_Event;
struct _SDL_GameController;

namespace qm {

class SdlGamepads {
 public:
  // Left-stick deflection (of 32767) below which it counts as centred.
  static constexpr int kDeadZone = 12000;

  SdlGamepads() = default;
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Takes controller events (plugging in and out, buttons, axes) and passes
  // the key presses and releases they make to `keys`; false for any other event.
  bool handle(const SDL_Event& e, RealKeyQueue& keys);

 private:
  // What one controller holds: each button of the table, then the four stick directions.
  static constexpr size_t kSources = 16;
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::array<bool, kSources> held{};
  };
  void set(Pad& pad, size_t source, bool held, RealKeyQueue& keys);
  void releaseAll(Pad& pad, RealKeyQueue& keys);

  std::map<int32_t, Pad> pads_;      // by joystick instance id
  std::array<uint8_t, 128> holders_{};  // per make code: how many sources hold it
};

}  // namespace qm
