/*
 * Answers whether a window can be opened by running the SDL probe in a forked child and reading
 * its verdict from a pipe until a deadline. The child sends one digit, then the reason, and the
 * closing of the pipe marks the answer complete. A child that overruns is killed, and it is reaped
 * either way.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/frame_pacer.h"
#include "platform/sdl/display_probe.h"

namespace qm {

using Clock = FramePacer::Clock;

bool SdlPlatform::displayAvailable(std::string* why, std::chrono::milliseconds answerTime) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  std::string reason;
  // A display server may take the connection and never answer: the probe
  // runs in a child process that can be given up on.
  int fds[2];
  if (::pipe(fds) != 0) return probeDisplay(why ? why : &reason);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return probeDisplay(why ? why : &reason);
  }
  if (child == 0) {
    ::close(fds[0]);
    const bool ok = probeDisplay(&reason);
    const std::string answer = (ok ? "1" : "0") + reason;
    [[maybe_unused]] ssize_t n = ::write(fds[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string answer;
  const auto deadline = Clock::now() + answerTime;
  bool ended = false;
  while (!ended) {
    // Recomputed on each pass, so interrupted polls and partial reads share one deadline instead
    // of restarting it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fds[0], POLLIN, 0};
    const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero means the last write end has closed, which is why the parent closes its own copy before
    // this loop.
    if (got <= 0) ended = true;
    else answer.append(buffer, static_cast<size_t>(got));
  }
  ::close(fds[0]);
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!ended) {
    if (why)
      *why = "the display server did not answer within " + std::to_string(answerTime.count() / 1000) + " s";
    return false;
  }
  // The child ended without writing, for example by crashing inside SDL.
  if (answer.empty()) {
    if (why) *why = "the display could not be probed";
    return false;
  }
  // "0no screen" splits into the verdict 0 and the reason "no screen".
  if (why) *why = answer.substr(1);
  return answer[0] == '1';
}

}  // namespace qm
