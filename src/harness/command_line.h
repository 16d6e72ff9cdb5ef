#pragma once
// Command-line parsing shared by every program: help and the version end the
// program with 0, an unknown option or a bad value with 2. Every option and
// argument naming a file or folder checks with `pathName`.
#include <CLI/CLI.hpp>

#include <optional>

namespace qm {

// An empty file or folder name is a usage error: the system would take it
// for no name at all, or the working directory.
inline CLI::Validator pathName() {
  return CLI::Validator(
      [](const std::string& name) { return name.empty() ? std::string("the file name is empty") : std::string(); }, "",
      "pathName");
}

// The exit code when the program must end here, nothing when it may run.
inline std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
  // "/work/game" is a path on every system, never a Windows-style option.
  app.allow_windows_style_options(false);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  return std::nullopt;
}

}  // namespace qm
