#include "app/play_to_end.h"

#include <exception>
#include <string>

#include "app/live_reload.h"
#include "app/main_loop.h"
#include "core/fatal_error.h"
#include "input/keyboard.h"

namespace qm {

namespace {

// Exit codes of a run whose window was taken away by its window system,
// and of one whose stream output's reader closed it or stopped reading.
constexpr int kWindowLostExit = 3;
constexpr int kOutputClosedExit = 4;
constexpr int kOutputStalledExit = 5;

std::string endName(const ProgramEnd& end) {
  switch (end.reason) {
    case EndReason::Esc: return "esc";
    case EndReason::Frames: return "frames";
    case EndReason::Until: return "until";
    case EndReason::Closed: return "closed";
    case EndReason::WindowLost: return "window-lost";
    case EndReason::Signal: return "signal " + std::to_string(end.signal);
    case EndReason::OutputClosed: return "output-closed";
    case EndReason::OutputStalled: return "output-stalled";
  }
  return "esc";
}

}  // namespace

int endExitCode(const ProgramEnd& end) {
  if (end.reason == EndReason::WindowLost) return kWindowLostExit;
  if (end.reason == EndReason::Signal) return 128 + end.signal;  // as a shell reports a signal
  if (end.reason == EndReason::OutputClosed) return kOutputClosedExit;
  if (end.reason == EndReason::OutputStalled) return kOutputStalledExit;
  return 0;
}

namespace {

RunEnd play(Game& g, const DeveloperSettings& settings, const char* watchingAs, const RunStart& start,
           int& code) {
  try {
    if (start.resumed)
      resumeStartUp(g);
    else if (startUp(g, settings) == StartResult::Converted)
      return {"converted", ""};
    if (watchingAs) mainLoopWatchingFiles(g, watchingAs, start.boundary);
    mainLoop(g, start.boundary);
  } catch (const ProgramEnd& end) {
    code = endExitCode(end);
    return {endName(end), ""};
  } catch (const std::exception& e) {
    code = 1;
    return {"error", e.what()};
  }
}

}  // namespace

RunEnd playToEnd(Game& g, const DeveloperSettings& settings, int& exitCode, const char* watchingAs,
                 const RunStart& start) {
  RunEnd end = play(g, settings, watchingAs, start, exitCode);
  // Every way out removes the keyboard hook before anything else.
  removeKeyboardHandler(g);
  return end;
}

}  // namespace qm
