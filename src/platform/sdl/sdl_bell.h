#pragma once
// The console bell as a short square-wave tone through SDL audio. Without an
// audio device the bell is silent; it never fails the run.
#include <cstdint>

#include "platform/bell_tone.h"

namespace qm {

class SdlBell {
 public:
  SdlBell() = default;
  ~SdlBell();
  SdlBell(const SdlBell&) = delete;
  SdlBell& operator=(const SdlBell&) = delete;

  // Opens the audio device on the first ring; a ring while the last one
  // still sounds adds nothing (a held key rings on every pass).
  void ring();

 private:
  uint32_t device_ = 0;
  int rate_ = 0;
  bool unavailable_ = false;
};

}  // namespace qm
