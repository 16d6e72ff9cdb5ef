// The page keeps no saved states: it takes none of their options.
#include "harness/save_options.h"

namespace qm {

void addSaveStateOptions(CLI::App& /*app*/, RunOptions& /*out*/, SaveStateOptions& /*taken*/) {}

std::optional<int> takeSaveStateOptions(const SaveStateOptions& /*taken*/, RunOptions& /*out*/,
                                        const char* /*programName*/) {
  return std::nullopt;
}

}  // namespace qm
