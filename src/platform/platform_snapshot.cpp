#include <algorithm>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <stdexcept>

#include "platform/generator_block.h"
#include "platform/platform.h"

namespace qm {

namespace {

using Generator = std::mt19937_64;
constexpr size_t kWords = Generator::state_size;
static_assert(kWords == std::tuple_size_v<decltype(PlatformSnapshot::randomWords)>);

#if defined(__GLIBCXX__)
// This library's generator holds the block and its use count, and nothing
// else: copied as they stand, for the text form (which gives the same) takes
// longer than a pass of the game.
struct GeneratorWords {
  uint64_t words[kWords];
  size_t index;
};
static_assert(sizeof(Generator) == sizeof(GeneratorWords) && std::is_trivially_copyable_v<Generator>);

void readWords(const Generator& random, PlatformSnapshot& s) {
  GeneratorWords copy;
  std::memcpy(&copy, &random, sizeof copy);
  std::copy(std::begin(copy.words), std::end(copy.words), s.randomWords.begin());
  s.randomIndex = copy.index;
}
#elif defined(_LIBCPP_VERSION)
// This library's generator holds its last words made, a ring starting at
// the oldest, and that place, and nothing else: copied as they stand, for
// the text form (which gives them oldest first) takes most of a pass in the page.
struct GeneratorWords {
  uint64_t words[kWords];
  size_t oldest;
};
static_assert(sizeof(Generator) == sizeof(GeneratorWords) && std::is_trivially_copyable_v<Generator>);

void readWords(const Generator& random, PlatformSnapshot& s) {
  GeneratorWords copy;
  std::memcpy(&copy, &random, sizeof copy);
  const size_t oldest = copy.oldest % kWords;
  std::rotate_copy(std::begin(copy.words), std::begin(copy.words) + oldest, std::end(copy.words),
                   s.randomWords.begin());
  // A block wholly used.
  s.randomIndex = kWords;
}
#else
// The generator's words go through its own text form, the one portable way in.
void readWords(const Generator& random, PlatformSnapshot& s) {
  std::ostringstream text;
  text << random;
  std::istringstream in(text.str());
  for (uint64_t& word : s.randomWords) in >> word;
  in >> s.randomIndex;
  if (!in) throw std::logic_error("the random generator's state could not be read");
}
#endif

void writeWords(const PlatformSnapshot& s, Generator& random) {
  std::ostringstream text;
#ifdef _LIBCPP_VERSION
  // This library's generator starts at a block's end: inside one, it takes
  // the block before and runs on to the place.
  const bool inside = s.randomIndex < kWords;
  for (uint64_t word : inside ? blockBeforeTwist(s.randomWords) : s.randomWords) text << word << ' ';
#else
  for (uint64_t word : s.randomWords) text << word << ' ';
  text << s.randomIndex;
#endif
  std::istringstream in(text.str());
  in >> random;
  if (!in) throw std::runtime_error("the random generator's state was refused");
#ifdef _LIBCPP_VERSION
  if (inside) random.discard(s.randomIndex);
#endif
}

}  // namespace

PlatformSnapshot Platform::snapshot() const {
  PlatformSnapshot s;
  s.clockUnits = clock_.units();
  s.frames = clock_.frames();
  s.seed = seed_;
  readWords(random_, s);
  s.video = video_;
  s.registers = registers_;
  s.port = port_;
  s.lastProgressUnits = lastProgressUnits_;
  s.portReadSinceSync = portReadSinceSync_;
  s.realKeys = realKeys_.state();
  return s;
}

void Platform::restore(const PlatformSnapshot& saved) {
  writeWords(saved, random_);
  clock_.restore(saved.clockUnits, saved.frames);
  seed_ = saved.seed;
  video_ = saved.video;
  registers_ = saved.registers;
  port_ = saved.port;
  lastProgressUnits_ = saved.lastProgressUnits;
  portReadSinceSync_ = saved.portReadSinceSync;
  realKeys_.restore(saved.realKeys);
  // The keys up to now were delivered before the state was saved.
  for (size_t i = 0; i < queued_.size(); ++i)
    if (queued_.units(i) <= saved.clockUnits) delivered_[i] = true;
  while (nextQueued_ < queued_.size() && delivered_[nextQueued_]) ++nextQueued_;
}

}  // namespace qm
