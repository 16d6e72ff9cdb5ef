// The entry point of all three programs; they differ only in the developer
// settings fixed by the build.
#include "app/program.h"
#include "harness/platform_factory.h"
#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
  qm::DeveloperSettings settings;
  settings.editorMode = QM_EDITOR_MODE;
  settings.convertTilesAtStart = QM_CONVERT_TILES_AT_START;
  settings.dottedPlayer = QM_DOTTED_PLAYER;
  settings.overlayColour = QM_OVERLAY_COLOUR;
  settings.cameraLocked = QM_CAMERA_LOCKED;
  settings.speedFactor = QM_SPEED_FACTOR;
  return qm::runProgram(argc, argv, settings, QM_PROGRAM_NAME,
                        [](qm::RunOptions& options, uint64_t seed) { return qm::makePlatform(options, seed, qm::makeSdlPlatform); });
}
