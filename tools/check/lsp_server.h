#pragma once
// quillmarsh-check --lsp: the checker as a language server. The editor's
// unsaved text is checked as it changes (findings as diagnostics), the
// manual's line is shown over each command and condition, and keywords,
// behaviours, character numbers and the game's file names are offered.
#include <istream>
#include <ostream>

namespace qm::tools {

// Serves one editor until it says "exit" or the input ends; the exit code
// is 0 when the editor asked for a shutdown first, else 1.
int serveLanguage(std::istream& in, std::ostream& out);

}  // namespace qm::tools
