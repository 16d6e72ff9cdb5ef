#include "platform/platform.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/fatal_error.h"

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
    if (v < 0 || (v & 0xC0C0C0) != 0 || v > 0x3F3F3F)
      throw FatalError(ErrorKind::IllegalFunctionCall, "",
                       "palette entry " + std::to_string(i) + " holds " + std::to_string(v));
  }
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

void Platform::queueKeys(std::vector<TimedKey> keys) {
  for (const TimedKey& k : keys) {
    if (!queued_.empty() && k.ms < queued_.back().ms) queuedSorted_ = false;
    queued_.push_back(k);
    delivered_.push_back(false);
  }
}

bool Platform::keysPending() const { return nextQueued_ < queued_.size(); }

void Platform::deliverByte(uint8_t byte) {
  port_ = byte;
  if (observer_) observer_(clock_.ms(), byte);
  if (hook_) hook_();
}

void Platform::syncPoint() {
  if (limits_.untilMs && clock_.ms() >= *limits_.untilMs) throw ProgramEnd{EndReason::Until};
  const int64_t now = clock_.units();
  for (size_t i = nextQueued_; i < queued_.size(); ++i) {
    if (delivered_[i]) continue;
    if (VirtualClock::unitsForMs(queued_[i].ms) > now) {
      if (queuedSorted_) break;
      continue;
    }
    delivered_[i] = true;
    deliverByte(queued_[i].byte);
    lastProgressUnits_ = now;
  }
  while (nextQueued_ < queued_.size() && delivered_[nextQueued_]) ++nextQueued_;
  realKeys_.clear();
  collectRealKeys(realKeys_);
  for (uint8_t byte : realKeys_) deliverByte(byte);
  if (!realKeys_.empty()) lastProgressUnits_ = now;
  if (stallMs_ && !keysPending() && now - lastProgressUnits_ > VirtualClock::unitsForMs(*stallMs_))
    throw RunStalled(stallMessage());
}

std::string Platform::stallMessage() const {
  const std::string at = std::to_string(static_cast<int64_t>(clock_.ms()));
  const std::string span = std::to_string(static_cast<int64_t>(*stallMs_));
  if (limits_.frames)
    return "stuck at " + at + " ms of virtual time: the game waits for a key, none is left to deliver, and no "
           "retrace wait came for " + span + " ms (end the run with --until-ms)";
  return "stuck at " + at + " ms of virtual time: every key was delivered and the run has not ended for " + span +
         " ms (end it with --frames, --until-ms or an Esc press)";
}

void Platform::waitForRetrace() {
  presentFrame();
  paceFrame();
  framePaced();
  clock_.advanceToNextFrame();
  if (limits_.frames && clock_.frames() >= *limits_.frames) throw ProgramEnd{EndReason::Frames};
  if (limits_.frames) lastProgressUnits_ = clock_.units();
  syncPoint();
  lastSyncWasPoll_ = false;
}

void Platform::pollKeyboard() {
  idlePoll();
  clock_.advanceOneMs();
  syncPoint();
  lastSyncWasPoll_ = true;
}

double Platform::randomUnit() {
  return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

void Platform::bell() {
  if (::isatty(STDOUT_FILENO)) {
    [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, "\a", 1);
  }
}

MemoryFigures Platform::memoryFigures() const {
  // Free memory: what the system could still give the program (MemAvailable).
  // Free array space: the commit headroom left (CommitLimit - Committed_AS).
  std::ifstream in("/proc/meminfo");
  std::string line;
  int64_t available = 0, commitLimit = 0, committed = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    int64_t kb = 0;
    fields >> key >> kb;
    if (key == "MemAvailable:") available = kb * 1024;
    if (key == "CommitLimit:") commitLimit = kb * 1024;
    if (key == "Committed_AS:") committed = kb * 1024;
  }
  return {available, std::max<int64_t>(0, commitLimit - committed)};
}

MemoryFigures HeadlessPlatform::memoryFigures() const { return {0, 0}; }

uint64_t Platform::seedFromTimeOfDay() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return static_cast<uint64_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + ms);
}

}  // namespace qm
