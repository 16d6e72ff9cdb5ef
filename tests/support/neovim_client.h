#pragma once
// Neovim, headless, as the client of quillmarsh-check --lsp
// (tests/tools/neovim_lsp_client.lua): it opens a script of a copy of the
// demo through a Neovim set-up file, types a fault into the buffer and
// writes what the server sent back.
#include <filesystem>
#include <string>

namespace qm::test {

struct NeovimSession {
  int exitCode = -1;
  std::string received;  // "LINE SEVERITY message" lines, then "hover: ..." and "filetype: ..."
  std::string err;
  bool scriptUnchanged = false;  // the fault was never saved
};

// `checker` empty: the set-up's own choice (quillmarsh-check on PATH, with
// `binDir` put first on PATH when given).
NeovimSession runNeovimClient(const std::filesystem::path& setupLua, const std::filesystem::path& checker,
                              const std::filesystem::path& binDir = {});

}  // namespace qm::test
