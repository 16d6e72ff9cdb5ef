/*
 * Feeds date files to readClockFile in a headless game and checks what it stores or which error
 * ends it. The file gives the minutes per hour, the hours per day and then one entry for each of
 * those hours. Tests that look at single entries fill dayMinutes with 77 first, so that an
 * untouched entry can be told from a stored one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clock_file.h"
#include "core/fatal_error.h"
#include "support/temp_game.h"

namespace qm {
namespace {

struct ClockCase {
  const char* text;
  int16_t minutesPerHour, hoursPerDay;
  std::vector<int16_t> dayMinutes;  // the first entries after reading (77 = untouched)
};

class ClockFileTest : public ::testing::Test {
 protected:
  test::HeadlessGame game;
  Game& g = game.g();
  void write(const std::string& text) { game.dir.write("data\\date\\date.txt", text); }
  // Returns the kind of the error and checks that its message names the file. If nothing is
  // thrown, ADD_FAILURE has already failed the test, so the FileAccess returned then cannot pass
  // for a real one.
  ErrorKind error(const std::string& text) {
    write(text);
    try {
      readClockFile(g);
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find("data\\date\\date.txt"), std::string::npos) << e.what();
      return e.kind();
    }
    ADD_FAILURE() << "no fatal error for " << text;
    return ErrorKind::FileAccess;
  }
};

TEST_F(ClockFileTest, ReadsTheAnnouncedValuesOnly) {
  const std::vector<ClockCase> cases = {
      {" 1 \r\n 1 \r\n 0 \r\n", 1, 1, {0, 77}},
      {"60\r\n0\r\n5\r\n6\r\n", 60, 0, {77, 77}},        // no hours: nothing after is read
      {"2,2, 1 -3 99 98\r\n", 2, 2, {1, -3, 77}},         // extra numbers are never read
      {"60\n-4\n7\n", 60, -4, {77}},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.text);
    g.dayMinutes.fill(77);
    write(c.text);
    readClockFile(g);
    EXPECT_EQ(g.minutesPerHour, c.minutesPerHour);
    EXPECT_EQ(g.hoursPerDay, c.hoursPerDay);
    for (size_t i = 0; i < c.dayMinutes.size(); ++i) EXPECT_EQ(g.dayMinutes[i], c.dayMinutes[i]) << i;
  }
}

TEST_F(ClockFileTest, AHundredHoursFillTheTable) {
  std::string text = "60\r\n100\r\n";
  for (int h = 0; h < 100; ++h) text += std::to_string(h) + "\r\n";
  write(text);
  readClockFile(g);
  EXPECT_EQ(g.dayMinutes[99], 99);
}

TEST_F(ClockFileTest, BadFilesEndTheProgram) {
  // Twenty-four hours are announced but one entry follows, so reading runs past the end.
  EXPECT_EQ(error("60\r\n24\r\n59\r\n"), ErrorKind::InputPastEnd);
  EXPECT_EQ(error("60\r\n"), ErrorKind::InputPastEnd);
  EXPECT_EQ(error(""), ErrorKind::InputPastEnd);
  g.dayMinutes.fill(77);
  std::string tooMany = "60\r\n101\r\n";
  // All 101 entries are supplied, so only the size of the table, 100 entries, can be the reason
  // for the refusal.
  for (int h = 0; h < 101; ++h) tooMany += "1\r\n";
  EXPECT_EQ(error(tooMany), ErrorKind::IllegalFunctionCall);
  EXPECT_EQ(g.dayMinutes[0], 77);  // refused before any hour is stored
  // 40000 does not fit the int16_t entries, whose largest value is 32767; a word in place of a
  // number gives a different kind of error.
  EXPECT_EQ(error("60\r\n1\r\n40000\r\n"), ErrorKind::IllegalFunctionCall);
  EXPECT_EQ(error("60\r\nday\r\n"), ErrorKind::FileAccess);
}

TEST_F(ClockFileTest, MissingFileIsFileNotFound) {
  try {
    readClockFile(g);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileNotFound);
  }
}

}  // namespace
}  // namespace qm
