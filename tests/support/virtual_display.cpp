/*
 * Starts Xvfb, which picks a free display number and prints it on standard output because of
 * -displayfd 1, then polls the collected output for it.
 */
#include "support/virtual_display.h"

#include <chrono>
#include <thread>
#include <vector>

namespace qm::test {

VirtualDisplay::VirtualDisplay() {
  server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      "/usr/bin/env", "Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  // Gives up after 200 waits of 25 ms, about five seconds, leaving the name empty.
  for (int i = 0; i < 200 && name_.empty() && server_->running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const std::string out = server_->output();
    size_t start = 0;
    while (start < out.size()) {
      size_t end = out.find('\n', start);
      if (end == std::string::npos) break;
      std::string line = out.substr(start, end - start);
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) name_ = ":" + line;
      start = end + 1;
    }
  }
}

}  // namespace qm::test
