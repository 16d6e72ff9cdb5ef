/*
 * Loads the keys file, if one is named, and then judges whether a headless run has an end. The
 * order matters, because an Esc among the keys just read counts as one.
 */
#include "harness/run_keys.h"

#include <iostream>

#include "files/unicode_paths.h"

namespace qm {

std::optional<int> takeRunKeys(RunOptions& out, const char* programName, bool endsByItself) {
  if (!out.keysFile.empty()) {
    try {
      out.keys = readKeysFile(pathFromUtf8(out.keysFile));
      for (const std::string& warning : out.keys.warnings) std::cerr << programName << ": warning: " << warning << "\n";
    } catch (const KeysFileError& e) {
      std::cerr << programName << ": " << e.what() << "\n";
      return 2;
    }
  }
  // Any single way of ending is enough, and a windowed run is not held to this.
  if (out.headless && !endsByItself && !out.frames && !out.untilMs && !pressesEsc(out.keys)) {
    std::cerr << programName
              << ": a headless run would never end: give --frames N, --until-ms T or keys that press Esc\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace qm
