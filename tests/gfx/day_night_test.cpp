/*
 * Runs the day and night clock of a headless game pass by pass and watches the platform's colour
 * registers. The clock turns minutes and hours from the count of passes, and a table of minutes
 * for the hours decides between day and night. The registers are written only at a change, from
 * the base palette or a darkened form of it; the base palette itself stays as it was.
 */
#include "gfx/day_night.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "gfx/palette.h"
#include "platform/platform.h"
#include "support/temp_game.h"

namespace qm {
namespace {

class DayNightTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  Game& g = game.g();
  const Rgb6 poison{1, 2, 3};

  void SetUp() override {
    for (int i = 0; i < 256; ++i) g.basePalette[static_cast<size_t>(i)] = joinColour(20 + i % 40, 30, 40);
    g.basePalette[0] = joinColour(63, 63, 63);
    g.basePalette[1] = joinColour(5, 20, 10);
    // A day of 3 hours with 2 minutes each. At 360 passes a minute it lasts 2160 passes.
    g.minutesPerHour = 2;
    g.hoursPerDay = 3;
    // The last minute of each hour that is still day: hour 0 is day throughout, hour 1 only in
    // minute 0, and hour 2 not at all.
    g.dayMinutes[0] = 1;
    g.dayMinutes[1] = 0;
    g.dayMinutes[2] = -1;
  }
  void poisonRegisters() {
    for (int i = 0; i < 256; ++i) game.platform->setColourRegister(i, poison.r, poison.g, poison.b);
  }
  // Reports a write by finding a register that no longer holds the marker colour, so the registers
  // have to be poisoned again after each hit.
  bool programmed() const {
    for (const Rgb6& c : game.platform->colourRegisters())
      if (c.r != poison.r || c.g != poison.g || c.b != poison.b) return true;
    return false;
  }
  Rgb6 shown(int i) const { return game.platform->colourRegisters()[static_cast<size_t>(i)]; }
};

TEST_F(DayNightTest, ProgramsThePaletteOnlyWhenDayAndNightChange) {
  poisonRegisters();
  std::map<int, std::vector<Rgb6>> programs;  // pass -> registers 0 and 1
  std::map<int, std::pair<int, int>> clock;   // pass -> (hour, minute)
  // Runs a little past one day, to take in the return of daylight at pass 2160.
  for (int pass = 1; pass <= 2200; ++pass) {
    updateDayNight(g);
    clock[pass] = {g.clockHour, g.clockMinute};
    if (programmed()) {
      programs[pass] = {shown(0), shown(1)};
      poisonRegisters();
    }
  }
  ASSERT_EQ(programs.size(), 3u);
  // Day on the first pass, night at 1080 when the clock shows 1:01, day again at 2160.
  ASSERT_TRUE(programs.count(1) && programs.count(1080) && programs.count(2160));
  EXPECT_EQ(programs[1][0].r, 63);
  EXPECT_EQ(programs[1080][0].r, 53);
  EXPECT_EQ(programs[1080][0].g, 48);
  EXPECT_EQ(programs[1080][0].b, 48);
  EXPECT_EQ(programs[1080][1].r, 0);
  EXPECT_EQ(programs[1080][1].g, 5);
  EXPECT_EQ(programs[1080][1].b, 0);
  EXPECT_EQ(programs[2160][1].g, 20);
  EXPECT_EQ(clock[359], std::make_pair(0, 0));
  EXPECT_EQ(clock[360], std::make_pair(0, 1));
  EXPECT_EQ(clock[720], std::make_pair(1, 0));
  EXPECT_EQ(clock[1080], std::make_pair(1, 1));
  EXPECT_EQ(clock[1440], std::make_pair(2, 0));
  EXPECT_EQ(clock[2160], std::make_pair(0, 0));
  EXPECT_EQ(g.dayNightState, 'd');
  EXPECT_EQ(g.basePalette[0], joinColour(63, 63, 63));
}

// Red drops by 10, green and blue by 15: 63 gives 53, 48, 48. For 5, 20, 10 red and blue would
// fall below zero and stop there.
TEST_F(DayNightTest, NightColourLowersAndFloorsAtZero) {
  const NightColour white = nightColour(joinColour(63, 63, 63));
  EXPECT_EQ(white.red, 53);
  EXPECT_EQ(white.green, 48);
  EXPECT_EQ(white.blue, 48);
  const NightColour dark = nightColour(joinColour(5, 20, 10));
  EXPECT_EQ(dark.red, 0);
  EXPECT_EQ(dark.green, 5);
  EXPECT_EQ(dark.blue, 0);
}

TEST_F(DayNightTest, HourCountOutsideTheTableNeverReadsPastIt) {
  g.hoursPerDay = 0;
  g.minutesPerHour = 1;
  // With one minute to the hour these passes cover 150 hours, more than the 100 that the clock may
  // count through.
  for (int pass = 0; pass < 360 * 150; ++pass) {
    updateDayNight(g);
    ASSERT_GE(g.clockHour, 0);
    ASSERT_LT(g.clockHour, 100);
  }
}

}  // namespace
}  // namespace qm
