#include "support/run_tool.h"

#include <cstdlib>

namespace qm::test {

// build.sh finds the tools on PATH: here, those of this build.
std::map<std::string, std::string> buildToolsOnPath() {
  const std::filesystem::path bin = QM_BINARY_DIR;
  std::string path;
  for (const std::filesystem::path& dir : {bin, bin / "tools/art", bin / "tools/mapgen", bin / "tools/check",
                                           bin / "tools/map", bin / "tools/bmp", bin / "tools/test"})
    path += dir.string() + ":";
  // As the demo's regeneration does, the converter runs without leak checks in sanitizer builds.
  return {{"PATH", path + std::getenv("PATH")}, {"ASAN_OPTIONS", "detect_leaks=0"}};
}

}  // namespace qm::test
