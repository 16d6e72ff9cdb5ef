#pragma once
// The glue between libFuzzer and a reader feed. Every input runs in a game
// folder inside a watched folder that is the working directory while the
// reader runs: any change beside the game folder (a write that escaped it)
// stops the fuzzer like a crash, and the input is kept.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/reader_feeds.h"

namespace qm::fuzz {

// Sets up the folders for the feed. With QM_FUZZ_SEEDS set to a folder,
// also writes the built-in seeds there for the run to start from.
void initialise(const test::ReaderFeed& feed, const std::vector<std::vector<uint8_t>>& seeds);
int runInput(const uint8_t* data, size_t size);

std::vector<uint8_t> bytes(std::string_view text);

}  // namespace qm::fuzz

// Defines the two libFuzzer entry points for a feed and its seeds.
#define QM_FUZZ_TARGET(feedExpression, seedExpression)                                \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                                \
    qm::fuzz::initialise(feedExpression, seedExpression);                             \
    return 0;                                                                         \
  }                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {           \
    return qm::fuzz::runInput(data, size);                                            \
  }
