#pragma once
// The keys file: key events to deliver at virtual times, and an optional
// seed. One item per line: "seed N", "T down KEY" or "T up KEY"; '#' starts
// a comment. A recording is written in the same format.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qm {

struct KeysScript {
  std::optional<uint64_t> seed;
  KeyEvents keys;                     // in file order
  std::vector<std::string> warnings;  // "FILE:LINE: what was left out"
};

// The first line of every recording. A recording ends each line it writes,
// so a last line without its end was cut (a full disk, a kill): the reader
// leaves it out with a warning and replays up to the last whole line.
constexpr std::string_view kRecordingHeader =
    "# key bytes as delivered, at the virtual time of their sync point (ms)";

// "FILE:LINE: what is wrong" (the line is left out when the file cannot be read).
class KeysFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

KeysScript parseKeysText(std::string_view text, const std::string& fileName);
// Read piece by piece: memory grows with the events, not with the text.
// A recording's cut last line is left out with a warning.
KeysScript readKeysFile(const std::filesystem::path& path);
// A line longer than this is refused (the longest sensible one is a comment).
constexpr size_t kLongestKeysLine = 64 * 1024;

// Times beyond any run are refused; this keeps the unit count exact.
constexpr double kLongestMs = 1e12;
// Digits with an optional fraction ("250", "14.285"), at most kLongestMs.
std::optional<double> decimalMs(std::string_view word);

// The make code of a key as the file writes it: a name, one digit (the
// digit key) or a decimal make code of two or more digits (1..127).
std::optional<uint8_t> keyCode(std::string_view word);
// The name of a make code, or its decimal number when it has none.
std::string keyWord(uint8_t makeCode);

// A virtual time in sevenths of a ms as milliseconds with three decimals,
// cut (not rounded), so that reading it back gives the same sync point.
std::string msText(int64_t units);
// One event line: "T down KEY" or "T up KEY" for a set-1 byte.
std::string keysLine(int64_t units, uint8_t byte);

// True when some event delivers the Esc make code.
bool pressesEsc(const KeysScript& script);

}  // namespace qm
