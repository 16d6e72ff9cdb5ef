#pragma once
// The figures of the summary, in their fixed order, measured in one run.
#include <filesystem>
#include <string>
#include <vector>

namespace qm::bench {

struct Figure {
  std::string name;
  double medianMicros = 0;
};

// The floor first: every ratio of the summary is taken against it. `quick`
// times far fewer runs: the same figures, too rough to compare.
std::vector<Figure> measureFigures(const std::filesystem::path& gameDir, bool quick = false);

// "bench: NAME median_us=X floor_ratio=Y", one line per figure.
std::string summaryLine(const Figure& figure, double floorMicros);

}  // namespace qm::bench
