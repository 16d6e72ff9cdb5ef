#pragma once
// Names given as UTF-8 text: the command line taken as UTF-8, and the path
// such a text names. On Windows both go through the wide-character calls
// (unicode_paths_windows.cpp): a path made from a std::string there, and the
// arguments main is given, would read the ANSI code page.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

std::filesystem::path pathFromUtf8(std::string_view text);
// A path's name as UTF-8 text, for messages and names made from it.
std::string utf8Name(const std::filesystem::path& path);

// The arguments as UTF-8 text: on Windows, main's own from the system's wide
// command line; any other (and on POSIX systems all) as they are.
std::vector<std::string> utf8ArgumentTexts(int argc, char** argv);

// Those texts in the argc/argv shape the command line parser takes.
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;
  int count() const { return static_cast<int>(texts_.size()); }
  char** values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

}  // namespace qm
