#pragma once
// The browser page: VideoMemory shown on a <canvas> through the colour
// registers, keys from the page as set-1 bytes, pacing to 70 Hz by
// deadlines. The engine's blocking loops stay as they are: the build yields
// to the browser (ASYNCIFY) inside the retrace wait and the keyboard polls,
// and only when the game has run ahead of real time. The window's keys
// (key_table.h) belong to the page: F11 full screen, F12 a PNG download.
// Touches and gamepads come from the page as keys. While the page has lost
// the focus or is hidden the game pauses with every held key released.
//
// With --headless the page replays a keys file on a headless platform, as
// fast as it can on virtual time only, exactly as the native headless run
// does, and shows the screen the run ended with.
#include <cstdint>
#include <memory>

#include "files/game_files.h"
#include "platform/platform.h"

namespace qm {

std::unique_ptr<Platform> makePagePlatform(GameFiles files, uint64_t seed);
// The --headless run described above.
std::unique_ptr<Platform> makePageReplay(GameFiles files, uint64_t seed);

// Tells the page that the run is over and how.
void reportRunEnd(int exitCode);

}  // namespace qm
