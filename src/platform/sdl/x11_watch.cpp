#include "platform/sdl/x11_watch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <sys/socket.h>

#include <optional>

#include "files/stop_signals.h"

namespace qm {

namespace {

// Xlib's handlers are process-wide: one watched window at a time.
Display* watchedDisplay = nullptr;
unsigned long watchedWindow = 0;
// Also set by the hold watch's thread.
std::atomic<bool> lost{false};
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIoHandler = nullptr;

int onError(Display* display, XErrorEvent* error) {
  // A request on a window someone else destroyed; any other error is not
  // worth ending a game over.
  if (display == watchedDisplay && error->resourceid == watchedWindow) lost = true;
  return 0;
}

int onIoError(Display* /*display*/) {
  lost = true;
  return 0;
}

// Returning here keeps Xlib from ending the process; its later calls on
// the dead connection do nothing, and the run ends at its next sync point.
void onIoErrorExit(Display* /*display*/, void* /*data*/) { lost = true; }

}  // namespace

X11Watch::X11Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  active_ = true;
  lost = false;
  watchedDisplay = info.info.x11.display;
  watchedWindow = info.info.x11.window;
  previousErrorHandler = XSetErrorHandler(onError);
  previousIoHandler = XSetIOErrorHandler(onIoError);
  XSetIOErrorExitHandler(watchedDisplay, onIoErrorExit, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  holdWatch_ = std::thread(&X11Watch::watchForHold, this, ConnectionNumber(watchedDisplay));
}

// Only the socket is touched here: the call that waits in the game's thread
// then fails, Xlib reports the connection lost (onIoError), and the game
// goes on to its next sync point, where the stop signal ends the run.
void X11Watch::watchForHold(int connection) {
  const int signalsAtStart = stopSignalsSeen();
  std::optional<std::chrono::steady_clock::time_point> stopSeen;
  while (!closing_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!stopSeen && stopSignalsSeen() != signalsAtStart) stopSeen = std::chrono::steady_clock::now();
    if (stopSeen && std::chrono::steady_clock::now() - *stopSeen >= kHeldAfterStop) {
      // Lost from now on, whether or not Xlib has noticed yet: nothing may
      // hand the dead connection back to Xlib's own handler, which would
      // end the process.
      lost = true;
      ::shutdown(connection, SHUT_RDWR);
      return;
    }
  }
}

X11Watch::~X11Watch() {
  if (!active_) return;
  closing_ = true;
  holdWatch_.join();
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  if (!lost) {
    XSetErrorHandler(previousErrorHandler);
    XSetIOErrorHandler(previousIoHandler);
  }
  watchedDisplay = nullptr;
  watchedWindow = 0;
}

bool X11Watch::windowLost() const { return active_ && lost; }

void X11Watch::see(const SDL_Event& e) {
  if (!active_ || e.type != SDL_SYSWMEVENT || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow) lost = true;
  // SDL's key-up for it, if any, comes right behind this event.
  if (x.type == KeyRelease) releasePending_ = true;
}

bool X11Watch::takeDroppedRelease() {
  const bool dropped = releasePending_;
  releasePending_ = false;
  return dropped;
}

}  // namespace qm
