#include "platform/sdl/sdl_bell.h"

#include <SDL2/SDL.h>

#include "platform/sdl/quiet_standard_error.h"

namespace qm {

namespace {
constexpr int kToneHz = 880;
constexpr int kAmplitude = 6000;  // of 32767: a signal, not a blast
// Runs `open` with standard error pointed at the null device.
template <typename Open>
auto quietly(Open open) {
  const QuietStandardError quiet;
  return open();
}

}  // namespace

std::vector<int16_t> bellTone(int rate) {
  std::vector<int16_t> samples(static_cast<size_t>(rate / 10));
  const int64_t halfPeriods = 2 * kToneHz;
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = (static_cast<int64_t>(i) * halfPeriods / rate) % 2 == 0 ? kAmplitude : -kAmplitude;
  return samples;
}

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
