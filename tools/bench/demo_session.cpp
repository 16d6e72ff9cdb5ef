/*
 * Queues timed key events on the headless platform before start-up, then runs main loop passes
 * until the clock passes the last of them; a second entry point does start-up alone, on a fresh
 * game each call.
 */
#include "demo_session.h"

#include <iostream>

#include "app/main_loop.h"
#include "harness/keys_file.h"

namespace qm::bench {

namespace {

// Holds Down long enough to scroll any opening box to its end, then Ctrl.
constexpr const char* kCloseOpeningBox =
    "100 down down\n"
    "3000 up down\n"
    "3100 down ctrl\n"
    "3200 up ctrl\n";
// The last key is released at 3200 ms, so 300 ms of play follow it.
constexpr double kInPlayMs = 3500;

}  // namespace

DemoSession::DemoSession(const std::filesystem::path& gameDir) : game(gameDir) {
  HeadlessPlatform& platform = *game.platform;
  Game& state = game.g();
  platform.queueKeys(parseKeysText(kCloseOpeningBox, "opening keys").keys);
  startUp(state, DeveloperSettings{});
  while (platform.clock().ms() < kInPlayMs) mainLoopPass(state);
  if (state.textBoxOpen != 0)
    std::cerr << "quillmarsh-bench: a text box is still open in play; the script figures leave the script out\n";
}

void startUpOnce(const std::filesystem::path& gameDir) {
  tools::ToolGame game(gameDir);
  startUp(game.g(), DeveloperSettings{});
}

}  // namespace qm::bench
