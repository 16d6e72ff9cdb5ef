#include "platform/sdl/x11_watch.h"

namespace qm {

// Windows tells SDL all a window's ends itself: nothing to watch.
X11Watch::X11Watch(SDL_Window*) {}

X11Watch::~X11Watch() = default;

bool X11Watch::windowLost() const { return false; }

void X11Watch::see(const SDL_Event&) {}

bool X11Watch::takeDroppedRelease() { return false; }

}  // namespace qm
