#pragma once
// What the engine takes from the machine: an indexed 320x200 display with
// 256 colour registers, a keyboard port fed with PC set-1 bytes, a keyboard
// hook, the retrace wait, files, time of day, random numbers, the bell and
// two memory figures. SdlPlatform shows a real window; HeadlessPlatform runs
// on virtual time only. Nothing above this folder knows SDL.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/screen_types.h"
#include "core/virtual_clock.h"
#include "files/checked_files.h"
#include "files/game_files.h"
#include "platform/key_events.h"
#include "platform/key_table.h"
#include "platform/real_key_queue.h"

namespace qm {

struct MemoryFigures {
  int64_t freeMemory = 0;
  int64_t freeArraySpace = 0;
};

// Whether a palette entry's three components all lie in 0..63, as the colour registers take them.
constexpr bool showableColour(int32_t v) { return v >= 0 && (v & 0xC0C0C0) == 0 && v <= 0x3F3F3F; }

// Everything of the platform that a later pass reads, as a saved state
// holds it: the time base, the generator, the screen and its colours, the
// keyboard port and the real keys on their way to it.
struct PlatformSnapshot {
  int64_t clockUnits = 0;
  uint64_t frames = 0;
  uint64_t seed = 0;
  std::array<uint64_t, 312> randomWords{};  // the generator's block of words,
  uint64_t randomIndex = 312;               // and how many of them it has used
  Screen video{};
  std::array<Rgb6, 256> registers{};
  uint8_t port = 0;
  int64_t lastProgressUnits = 0;
  bool portReadSinceSync = false;
  RealKeyQueue::State realKeys;
};

// A saved state the player asked for with the window's keys: made or loaded
// at the next pass boundary. Slot 0 is the quick slot, 1..4 the numbered ones.
struct SaveRequest {
  enum Kind { Save, Load } kind = Save;
  int slot = 0;
  std::string file;  // a load from this file (one the page was handed) rather than from a slot
};

struct RunLimits {
  std::optional<uint64_t> frames;  // end after this many retrace waits
  std::optional<double> untilMs;   // end at the first sync point at or after this time
};

class Platform {
 public:
  Platform(GameFiles files, uint64_t seed);
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Display.
  virtual void setDisplayMode() {}
  Screen& videoMemory() { return video_; }
  const Screen& videoMemory() const { return video_; }
  // Components above 63 or below 0 end the program (illegal function call).
  void setColourRegister(int index, int32_t red, int32_t green, int32_t blue);
  void setAllColourRegisters(const Palette& palette);
  const std::array<Rgb6, 256>& colourRegisters() const { return registers_; }
  // A fade pass has set the registers: the window shows it (no game time passes).
  virtual void presentPalettePass() {}
  // The window's title line; the editor shows the cell under the player there.
  void setTitle(const std::string& title);
  const std::string& title() const { return title_; }
  // A passing message (a failure the game goes on after: a screenshot, the
  // editor's save, a watched file): a window shows it in its title for a few seconds.
  virtual void showNotice(const std::string& /*notice*/) {}
  // Where a window's state panel (F9) takes its lines from while it is
  // shown; a run without a window never asks.
  void setStatePanelSource(std::function<std::vector<std::string>()> source) {
    statePanelSource_ = std::move(source);
  }

  // Sync points: the only places where key bytes arrive and time moves.
  void waitForRetrace();
  void pollKeyboard();

  // Keyboard port and hook.
  uint8_t keyboardPort() const { return port_; }
  void setKeyboardHook(std::function<void()> hook) { hook_ = std::move(hook); }
  void queueKeys(const KeyEvents& keys);
  void queueKeys(KeyEvents&& keys);
  bool keysPending() const;
  void setDeliveryObserver(std::function<void(double ms, uint8_t byte)> observer) { observer_ = std::move(observer); }
  // Called once per paced frame (each retrace wait and fade pass), after its wait.
  void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

  // Services.
  double randomUnit();
  uint64_t seed() const { return seed_; }
  virtual void bell();
  virtual MemoryFigures memoryFigures() const;
  const GameFiles& files() const { return files_; }
  // The files read during play (scripts, pictures), kept while unchanged.
  CheckedFiles& checkedFiles() { return checkedFiles_; }
  virtual void showFatalError(const std::string& /*message*/) {}
  virtual void restore() {}

  // Time base and run limits.
  const VirtualClock& clock() const { return clock_; }
  void setLimits(RunLimits limits) { limits_ = limits; }
  const RunLimits& limits() const { return limits_; }
  // Headless guard: with no key left to deliver, end with RunStalled once
  // this much virtual time passes without a delivered byte (or, with a
  // frames limit, without a retrace wait).
  void setStallGuard(std::optional<double> ms) { stallMs_ = ms; }
  std::optional<double> stallGuard() const { return stallMs_; }

  static uint64_t seedFromTimeOfDay();

  // Saved states (platform_snapshot.cpp). Restoring passes over the queued
  // keys up to the restored time, as the run saved had delivered them.
  PlatformSnapshot snapshot() const;
  void restore(const PlatformSnapshot& saved);
  // A state loaded to play on from (not to replay): the keys waiting from the
  // saved run's keyboard are dropped and every key the game or the queue takes
  // for held is let go, so that none stays down without a finger on it, and
  // the Esc that ended the run saved does not end this one.
  void letGoOfKeys(const std::array<int16_t, 128>& heldInGame) { realKeys_.letGo(heldInGame); }
  // The request the window's keys made since the last call, if any.
  std::optional<SaveRequest> takeSaveRequest() { return std::exchange(saveRequest_, std::nullopt); }

  // The rewind (platform_rewind.cpp): whether the player holds its key, and
  // one frame of it shown and paced, with the events that came meanwhile;
  // no game time passes. A state put back keeps the real keys as they are
  // held now: carryRealKeys queues what brings the restored keys there.
  virtual bool rewinds() const { return false; }  // whether it has a rewind key at all
  virtual bool rewindHeld() const { return false; }
  void showRewoundFrame();
  RealKeyQueue::State realKeyState() const { return realKeys_.state(); }
  void carryRealKeys(const RealKeyQueue::State& held) { realKeys_.carry(held); }

 protected:
  // Windowed hooks; the headless platform needs none of them.
  virtual void presentFrame() {}
  virtual void paceFrame() {}
  virtual void idlePoll() {}
  // Hands the key events that arrived since the last sync point to realKeys().
  virtual void pumpEvents() {}
  // Called at a sync point with no real key left to deliver: returns once the
  // window has the focus again (virtual time stands still meanwhile).
  virtual void waitWhileUnfocused() {}
  RealKeyQueue& realKeys() { return realKeys_; }
  void requestSave(SaveRequest request) { saveRequest_ = request; }
  // The save key `key` (Shift held: a slot's save rather than its load), asked
  // for now and told at once: inside a clip, a picture or the status screen it
  // waits for the pass to end.
  void askForSave(WindowKey key, bool shift);
  // Ends the run when a stop signal came or a stream output was lost (see stop_signals.h).
  static void endOnStopSignal();
  // Called by setTitle only when the text changes.
  virtual void showTitle(const std::string& /*title*/) {}
  // For waitWhileUnfocused: holds the sync point while `away()`, calling
  // `waitABit` (which lets the window or the page breathe) in between; the
  // title says so meanwhile. Virtual time stands still.
  template <typename Away, typename WaitABit>
  void pauseWhile(Away away, WaitABit waitABit) {
    paused_ = true;
    showTitle(title());
    while (away()) {
      endOnStopSignal();
      waitABit();
    }
    paused_ = false;
    showTitle(title());
  }
  bool paused() const { return paused_; }

  const std::function<std::vector<std::string>()>& statePanelSource() const { return statePanelSource_; }
  void deliverByte(uint8_t byte);
  void framePaced() {
    if (frameObserver_) frameObserver_();
  }
  // A fade pass of a platform that shows frames: shown and paced like a
  // frame, though no game time passes.
  void presentAndPacePass() {
    presentFrame();
    paceFrame();
    framePaced();
  }

 private:
  void syncPoint();
  // Ends a guarded run that can no longer make progress.
  void checkStall(int64_t now) const;
  std::string stallMessage() const;

  GameFiles files_;
  VirtualClock clock_;
  CheckedFiles checkedFiles_{files_, clock_};
  uint64_t seed_;
  std::mt19937_64 random_;
  Screen video_{};
  std::array<Rgb6, 256> registers_{};
  RunLimits limits_;
  uint8_t port_ = 0;
  std::function<void()> hook_;
  std::function<void(double, uint8_t)> observer_;
  std::function<void()> frameObserver_;
  std::function<std::vector<std::string>()> statePanelSource_;
  KeyEvents queued_;
  std::vector<bool> delivered_;
  size_t nextQueued_ = 0;
  std::optional<double> stallMs_;
  int64_t lastProgressUnits_ = 0;
  bool queuedSorted_ = true;
  RealKeyQueue realKeys_;
  std::vector<uint8_t> realBytes_;
  bool portReadSinceSync_ = false;
  std::string title_;
  bool paused_ = false;
  std::optional<SaveRequest> saveRequest_;
};

// What a window's or a page's title adds to the game's own: the run's state.
std::string titleState(bool fastForward, bool paused);

class HeadlessPlatform : public Platform {
 public:
  using Platform::Platform;
  // Fixed figures: a headless run must be reproducible byte for byte.
  MemoryFigures memoryFigures() const override;
  void bell() override {}
};

}  // namespace qm
