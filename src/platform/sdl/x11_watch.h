#pragma once
// What SDL does not tell about an X window: that another client destroyed
// it, that the display connection died (Xlib would end the process at
// once), and key releases SDL takes for auto-repeat. And a stop signal
// that finds the game held by a display server that stopped answering
// (suspended, frozen: showing a frame waits for its answer) cuts the
// connection, so that the run ends as if the display had gone.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

union SDL_Event;
struct SDL_Window;

namespace qm {

class X11Watch {
 public:
  // Takes over Xlib's error handling for this window's display; does
  // nothing when the window is not on X11.
  explicit X11Watch(SDL_Window* window);
  ~X11Watch();
  X11Watch(const X11Watch&) = delete;
  X11Watch& operator=(const X11Watch&) = delete;

  // True once the window or its display connection is gone.
  bool windowLost() const;
  // Looks at a window-system event (SDL_SYSWMEVENT): the window destroyed,
  // or a key release. SDL drops a release when the same key's press with
  // the same time stamp follows (it takes the pair for auto-repeat), but a
  // key that really went up and down again must be delivered as such.
  void see(const SDL_Event& e);
  // An SDL key-up came: the release seen was not dropped.
  void keyUpSeen() { releasePending_ = false; }
  // At an SDL repeat press: whether a release came before it that SDL dropped.
  bool takeDroppedRelease();

 private:
  // A run ends within a frame of a stop signal; one still going this long
  // after it is taken as held by the display (at worst, when it was only
  // slow to write its outputs, the window is left to the server).
  static constexpr std::chrono::milliseconds kHeldAfterStop{1000};
  void watchForHold(int connection);

  bool active_ = false;
  bool releasePending_ = false;
  std::atomic<bool> closing_{false};
  std::thread holdWatch_;
};

}  // namespace qm
