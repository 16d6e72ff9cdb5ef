#include "platform/platform.h"

#include <windows.h>

namespace qm {

MemoryFigures Platform::memoryFigures() const {
  // Free memory: the physical memory the system could still give. Free
  // array space: the commit charge left (the page file's room).
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!::GlobalMemoryStatusEx(&status)) return {0, 0};
  return {static_cast<int64_t>(status.ullAvailPhys), static_cast<int64_t>(status.ullAvailPageFile)};
}

}  // namespace qm
