#include "platform/sdl/display_probe.h"

#include <SDL2/SDL.h>

namespace qm {

bool probeDisplay(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *why = SDL_GetError();
    return false;
  }
  // Without a screen SDL falls back to drivers that show nothing; unless
  // asked for by name, that is no display for a player.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    *why = "no screen found, only SDL's " + driver + " driver";
    return false;
  }
  return true;
}

}  // namespace qm
