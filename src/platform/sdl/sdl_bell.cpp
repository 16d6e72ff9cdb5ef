#include "platform/sdl/sdl_bell.h"

#include <SDL2/SDL.h>

#include "platform/sdl/quiet_standard_error.h"

namespace qm {

namespace {
// Runs `open` with standard error pointed at the null device: the sound
// libraries SDL tries in turn report every missing device there, and a
// missing device only means a silent bell.
template <typename Open>
auto quietly(Open open) {
  const QuietStandardError quiet;
  return open();
}

}  // namespace

SdlBell::~SdlBell() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlBell::ring() {
  if (unavailable_) return;
  if (device_ == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device_ = quietly([&]() -> SDL_AudioDeviceID {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
      const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return device;
    });
    if (device_ == 0) {
      unavailable_ = true;
      return;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
  }
  if (SDL_GetQueuedAudioSize(device_) != 0) return;
  const std::vector<int16_t> tone = bellTone(rate_);
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
}

}  // namespace qm
