// A long keys file costs less memory than its own text.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// An absent label records a failure and gives 0, so the caller still reaches its comparison. The
// 12 skipped characters are the label itself, and stoll stops at the first character after the
// digits.
long long peakKb(const std::string& output) {
  const size_t at = output.find("peak_rss_kb=");
  EXPECT_NE(at, std::string::npos) << output;
  return at == std::string::npos ? 0 : std::stoll(output.substr(at + 12));
}

TEST(KeysMemory, EventsTakeLessThanTheirText) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory hides the program's";
#endif
  test::TempGameDir game, work;
  test::writeMinimalGame(game);
  std::string text = "seed 1\n";
  const size_t events = 2'000'000;
  text.reserve(events * 13);
  // Even i gives a 13-character line and odd i a 10-character one, so the million pairs and the
  // 7-byte seed line make 23,000,007 bytes.
  for (size_t i = 0; i < events; ++i) text += i % 2 ? "9000 up a\n" : "90000 down a\n";
  test::writeText(work.real("long.keys"), text);
  test::writeText(work.real("short.keys"), "seed 1\n");
  auto run = [&](const char* keys) {
    const test::ProgramResult r = test::runProgramToEnd({"--game-dir", game.path().string(), "--headless", "--frames",
                                                         "2", "--stats", "--keys", work.real(keys).string()});
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 500);
    return peakKb(r.output);
  };
  // Subtracting the short run's peak removes what the program needs anyway. With this text an
  // extra 22,460 KB passes and 22,461 KB fails.
  const long long extraKb = run("long.keys") - run("short.keys");
  EXPECT_LT(extraKb * 1024, static_cast<long long>(text.size()))
      << "a keys file of " << text.size() / 1024 << " KB took " << extraKb << " KB more";
}

}  // namespace
}  // namespace qm
