#pragma once
// Command-line parsing shared by every program: help and the version end the
// program with 0, an unknown option or a bad value with 2. Every option and
// argument naming a file or folder checks with `pathName`. Every program's
// arguments are UTF-8 (`Utf8Arguments`): names that must exist check with
// `existingFile` or `existingFolder`, and every name becomes a path through
// `pathFromUtf8` (`addPathOption` for an option bound to a path).
#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "files/unicode_paths.h"

namespace qm {

// An empty file or folder name is a usage error: the system would take it
// for no name at all, or the working directory.
inline CLI::Validator pathName() {
  return CLI::Validator(
      [](const std::string& name) { return name.empty() ? std::string("the file name is empty") : std::string(); }, "",
      "pathName");
}

// The library's own ExistingFile and ExistingDirectory, with their messages,
// reading the name as UTF-8 (theirs reads the ANSI code page on Windows).
inline CLI::Validator existingEntry(bool folder) {
  return CLI::Validator(
      [folder](const std::string& name) {
        std::error_code ec;
        const std::filesystem::file_type type = std::filesystem::status(pathFromUtf8(name), ec).type();
        const bool missing = ec || type == std::filesystem::file_type::none ||
                             type == std::filesystem::file_type::not_found;
        const bool isFolder = type == std::filesystem::file_type::directory;
        if (missing) return std::string(folder ? "Directory" : "File") + " does not exist: " + name;
        if (folder && !isFolder) return "Directory is actually a file: " + name;
        if (!folder && isFolder) return "File is actually a directory: " + name;
        return std::string();
      },
      "", folder ? "existingFolder" : "existingFile");
}
inline CLI::Validator existingFile() { return existingEntry(false); }
inline CLI::Validator existingFolder() { return existingEntry(true); }

// A file or folder option whose UTF-8 text becomes `target` through
// `pathFromUtf8`: the library's own conversion would read the ANSI code page.
inline CLI::Option* addPathOption(CLI::App& app, std::string name, std::filesystem::path& target,
                                  std::string description) {
  return app
      .add_option_function<std::string>(
          std::move(name), [&target](const std::string& text) { target = pathFromUtf8(text); },
          std::move(description))
      ->check(pathName());
}

// "/work/game" is a path on every system, never a Windows-style option; a
// subcommand took its parent's setting when it was made, so each says so too.
inline void refuseWindowsStyleOptions(CLI::App& app) {
  app.allow_windows_style_options(false);
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) refuseWindowsStyleOptions(*sub);
}

// The exit code when the program must end here, nothing when it may run.
inline std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
  refuseWindowsStyleOptions(app);
  Utf8Arguments arguments(argc, argv);
  try {
    app.parse(arguments.count(), arguments.values());
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  return std::nullopt;
}

}  // namespace qm
