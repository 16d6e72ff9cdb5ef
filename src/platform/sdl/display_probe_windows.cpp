#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>

#include "platform/sdl/display_probe.h"

namespace qm {

// Windows's own display answers or fails at once: no child to give up on.
bool SdlPlatform::displayAvailable(std::string* why, std::chrono::milliseconds) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  std::string reason;
  return probeDisplay(why ? why : &reason);
}

}  // namespace qm
