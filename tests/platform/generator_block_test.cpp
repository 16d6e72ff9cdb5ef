#include "platform/generator_block.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qm {
namespace {

// The generator's words in its text form, and how many of them it has used
// (the last number, in libstdc++; libc++ writes the words alone).
RandomBlock wordsOf(const std::mt19937_64& g) {
  std::stringstream text;
  text << g;
  RandomBlock words{};
  for (uint64_t& w : words) text >> w;
  return words;
}

TEST(GeneratorBlock, TheBlockBeforeATwistRunsOnToTheSameNumbers) {
  constexpr uint64_t lower = (uint64_t{1} << std::mt19937_64::mask_bits) - 1;
  for (const unsigned long long seed : {1ull, 5489ull, 0xDEADBEEFull}) {
    std::mt19937_64 g(seed);
    g.discard(3 * RandomBlock().size() - 1);  // its last word unused: the next twist comes after it
    const RandomBlock before = wordsOf(g);
    g.discard(2);  // the twist, and one word into the new block
    const RandomBlock after = wordsOf(g);
    const RandomBlock found = blockBeforeTwist(after);
    EXPECT_EQ(found[0], before[0] & ~lower) << seed;
    for (size_t i = 1; i < found.size(); ++i) ASSERT_EQ(found[i], before[i]) << seed << " word " << i;
    // Taken as a fresh block's words, the earlier block gives the same numbers.
    std::mt19937_64 from;
    std::stringstream text;
    for (uint64_t w : found) text << w << ' ';
#ifndef _LIBCPP_VERSION
    text << found.size();
#endif
    text >> from;
    from.discard(1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(from(), g()) << seed << " number " << i;
  }
}

}  // namespace
}  // namespace qm
