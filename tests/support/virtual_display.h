#pragma once
// A virtual X server for tests of the real window, on a display number it
// picks itself, so that tests running side by side never share one.
#include <map>
#include <memory>
#include <string>

#include "support/child_process.h"

namespace qm::test {

class VirtualDisplay {
 public:
  VirtualDisplay();
  const std::string& name() const { return name_; }  // empty: it did not start
  std::string log() const { return server_->output(); }
  // The server's process, to stop and resume it as a frozen display.
  pid_t pid() const { return server_->pid(); }
  // What a windowed program needs to open its window here. Sanitizer builds
  // skip leak checks: the window brings system libraries that never free.
  std::map<std::string, std::string> env() const {
    return {{"DISPLAY", name_}, {"SDL_VIDEODRIVER", "x11"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
  }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

}  // namespace qm::test
