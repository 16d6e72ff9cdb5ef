#pragma once
// A game whose platform records the colour registers of every fade pass.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/run_context.h"
#include "platform/platform.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm::test {

// Remembers the registers at every palette pass the fades present.
class PassRecorder : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void presentPalettePass() override { passes.push_back(colourRegisters()); }
  std::vector<std::array<Rgb6, 256>> passes;
};

class FadeTest : public ::testing::Test {
 protected:
  test::TempGameDir dir;
  PassRecorder platform{GameFiles(dir.path()), 1};
  std::unique_ptr<Game> state = std::make_unique<Game>();
  Game& g = *state;

  void SetUp() override {
    g.run.platform = &platform;
    setStartValues(g, {});
    test::writeMinimalGame(dir);
  }
  std::vector<int> redSteps(int entry) const {
    std::vector<int> out;
    for (const auto& pass : platform.passes) out.push_back(pass[static_cast<size_t>(entry)].r);
    return out;
  }
};

}  // namespace qm::test
