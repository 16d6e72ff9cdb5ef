#include "platform/platform.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace qm {

MemoryFigures Platform::memoryFigures() const {
  // Free memory: what the system could still give the program (MemAvailable).
  // Free array space: the commit headroom left (CommitLimit - Committed_AS).
  std::ifstream in("/proc/meminfo");
  std::string line;
  int64_t available = 0, commitLimit = 0, committed = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    int64_t kb = 0;
    fields >> key >> kb;
    if (key == "MemAvailable:") available = kb * 1024;
    if (key == "CommitLimit:") commitLimit = kb * 1024;
    if (key == "Committed_AS:") committed = kb * 1024;
  }
  return {available, std::max<int64_t>(0, commitLimit - committed)};
}

}  // namespace qm
