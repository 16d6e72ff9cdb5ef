#pragma once
// A path in a command that messages suggest: one word for the system's
// shell, whatever it holds (shell_word_posix.cpp, shell_word_windows.cpp).
#include <string>
#include <string_view>

namespace qm {

// POSIX: in single quotes, a quote inside closed, escaped and opened again.
// Windows: in double quotes as its programs split their command line, which
// both cmd and PowerShell pass on as one word.
std::string shellQuoted(std::string_view text);

}  // namespace qm
