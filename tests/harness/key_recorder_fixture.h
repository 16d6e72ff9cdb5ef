#pragma once
// A recording's file as text, and a clock the test moves by hand.
#include <chrono>
#include <string>
#include <vector>

#include "harness/key_recorder.h"
#include "support/temp_game.h"

namespace qm::test {

inline std::string textOf(const test::TempGameDir& dir, const char* name) {
  const std::vector<uint8_t> bytes = dir.read(name);
  return {bytes.begin(), bytes.end()};
}

struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  KeyRecorder::Clock clock() {
    return [this] { return now; };
  }
};

}  // namespace qm::test
