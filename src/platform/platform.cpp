/*
 * Keeps the state that platforms share: colour registers, title text and random generator. Colours
 * are checked before they are stored, so a refused one throws FatalError and leaves the registers
 * as they were. A new title is stored first and then handed to the virtual showTitle, which does
 * nothing unless a platform overrides it. The seed given at construction fixes the sequence that
 * randomUnit draws from.
 */
#include "platform/platform.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>

#include "core/fatal_error.h"

namespace qm {

Platform::Platform(GameFiles files, uint64_t seed) : files_(std::move(files)), seed_(seed), random_(seed) {}

void Platform::setColourRegister(int index, int32_t red, int32_t green, int32_t blue) {
  auto bad = [](int32_t c) { return c < 0 || c > 63; };
  if (index < 0 || index > 255 || bad(red) || bad(green) || bad(blue))
    throw FatalError(ErrorKind::IllegalFunctionCall, "", "colour register " + std::to_string(index) + " given " +
                                                             std::to_string(red) + ", " + std::to_string(green) +
                                                             ", " + std::to_string(blue));
  registers_[static_cast<size_t>(index)] = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                            static_cast<uint8_t>(blue)};
}

void Platform::setAllColourRegisters(const Palette& palette) {
  for (int i = 0; i < 256; ++i) {
    int32_t v = palette[static_cast<size_t>(i)];
    if (!showableColour(v))
      throw FatalError(ErrorKind::IllegalFunctionCall, "",
                       "palette entry " + std::to_string(i) + " holds " + std::to_string(v));
  }
  // Red sits in the low byte, so 0x3F0000 is full blue. The last shift needs no mask, since the
  // check above bounds every entry by 0x3F3F3F.
  for (int i = 0; i < 256; ++i) {
    int32_t v = palette[static_cast<size_t>(i)];
    registers_[static_cast<size_t>(i)] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
                                          static_cast<uint8_t>(v >> 16)};
  }
}

void Platform::setTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  showTitle(title_);
}

std::string titleState(bool fastForward, bool paused) {
  return std::string(fastForward ? " (fast-forward)" : "") + (paused ? " (paused)" : "");
}

double Platform::randomUnit() {
  // The top 53 of the 64 bits fill a double's precision exactly, so the result lies in 0 to just
  // under 1 and never rounds up to 1. A draw of 2^63 gives 0.5.
  return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

void Platform::bell() {
  // Output sent to a file or pipe must not get a stray bell byte.
  if (::isatty(STDOUT_FILENO)) {
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, "\a", 1);
  }
}

uint64_t Platform::seedFromTimeOfDay() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // Milliseconds since local midnight: 01:02:03.004 gives 3723004.
  return static_cast<uint64_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + ms);
}

}  // namespace qm
