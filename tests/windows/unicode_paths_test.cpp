// Names given as UTF-8 on Windows: through the wide calls, never the ANSI
// code page (which has no Ω), from the command line to the path.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "files/unicode_paths.h"
#include "harness/command_line.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(WindowsUnicodePaths, UtfEightTextNamesTheWideName) {
  EXPECT_EQ(pathFromUtf8("Spiel-\xC3\x84-\xCE\xA9/Zustand-\xC3\x96.json").native(), L"Spiel-\u00C4-\u03A9/Zustand-\u00D6.json");
  test::TempGameDir dir;
  fs::create_directory(dir.path() / L"Spiel-\u00C4-\u03A9");
  std::ofstream(dir.path() / L"Zustand-\u00D6-\u03A9.json") << "{}";
  const std::string folder = dir.path().string() + "/Spiel-\xC3\x84-\xCE\xA9";
  const std::string file = dir.path().string() + "/Zustand-\xC3\x96-\xCE\xA9.json";
  EXPECT_EQ(existingFolder()(folder), "");
  EXPECT_EQ(existingFile()(file), "");
  EXPECT_EQ(existingFolder()(file), "Directory is actually a file: " + file);
  EXPECT_EQ(existingFile()(folder + "x"), "File does not exist: " + folder + "x");
}

TEST(WindowsUnicodePaths, MainsArgumentsComeFromTheWideCommandLineOthersAsGiven) {
  const std::vector<std::string> own = utf8ArgumentTexts(__argc, __argv);
  ASSERT_EQ(own.size(), static_cast<size_t>(__argc));
  EXPECT_NE(own[0].find("quillmarsh_tests"), std::string::npos);
  std::string name = "Spiel-\xC3\x84-\xCE\xA9";
  char* made[] = {name.data(), nullptr};
  EXPECT_EQ(utf8ArgumentTexts(1, made), std::vector<std::string>{name});
}

}  // namespace
}  // namespace qm
