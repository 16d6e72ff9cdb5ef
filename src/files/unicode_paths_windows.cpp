#include "files/unicode_paths.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>

#include "files/windows_text.h"

namespace qm {

namespace {

// The runtime hands main a copy of its arguments, so they are told by their texts.
bool areMainsArguments(int argc, char** argv) {
  if (argc != __argc) return false;
  for (int i = 0; i < argc; ++i)
    if (std::strcmp(argv[i], __argv[i]) != 0) return false;
  return true;
}

}  // namespace

// main's arguments from the command line as the system holds it, in wide
// text; arguments made by the program itself are UTF-8 already.
std::vector<std::string> utf8ArgumentTexts(int argc, char** argv) {
  if (!areMainsArguments(argc, argv)) return {argv, argv + argc};
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(utf8Text(wide[i]));
  ::LocalFree(wide);
  return texts;
}

}  // namespace qm
