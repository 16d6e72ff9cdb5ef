// The commands that messages suggest on Windows: each path comes back from
// the command line as the one word it was, the way every program splits it.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

#include "files/shell_word.h"
#include "files/windows_text.h"

namespace qm {
namespace {

std::string firstArgumentOf(const std::string& commandLine) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(wideText(commandLine).c_str(), &count);
  std::string first = words && count == 2 ? utf8Text(words[1]) : "(" + std::to_string(count) + " words)";
  ::LocalFree(words);
  return first;
}

TEST(WindowsShellWord, APathComesBackAsOneWordAsItWas) {
  for (const char* path : {"C:\\Games\\demo\\tiles\\tiles.bmp", "C:\\My Games\\Spiel-\xc3\x84-\xce\xa9\\tiles.bmp",
                           "C:\\games\\folder\\", "\\\\server\\share\\a b\\", "it's & more", "a\\\"b", ""}) {
    SCOPED_TRACE(path);
    const std::string quoted = shellQuoted(path);
    EXPECT_EQ(quoted.front(), '"');
    EXPECT_EQ(firstArgumentOf("quillmarsh-bmp " + quoted), path);
  }
  EXPECT_EQ(shellQuoted("C:\\My Games\\x.bmp"), "\"C:\\My Games\\x.bmp\"");
}

}  // namespace
}  // namespace qm
