/*
 * Checks where screenshots go and how their files get names. The default folder is worked out from
 * an environment passed in as a function, so the tests need not touch the variables of the
 * process. Saving takes a folder, a screen, colour registers and a counter that the caller keeps
 * between saves, makes the folder if needed, and returns the path it wrote. A name already in use,
 * even in other letter case, is passed over.
 */
#include "files/png/screenshot_folder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>

#include "core/fatal_error.h"
#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The lambda holds its own copy of the map, so the pointers it hands out stay valid as long as
// that function object lives. An unset variable gives nullptr, as getenv does.
Environment from(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(ScreenshotFolder, TheUsersPicturesFolderFromTheEnvironmentOrTheirSettings) {
  QM_LINUX_ONLY("the XDG folders and HOME");
  test::TempGameDir home;
  const std::string h = home.path().string();
  EXPECT_EQ(defaultScreenshotDir(from({{"HOME", h}})), home.path() / "Pictures" / "quillmarsh");
  // A set XDG_PICTURES_DIR wins over the folder below HOME.
  EXPECT_EQ(defaultScreenshotDir(from({{"HOME", h}, {"XDG_PICTURES_DIR", "/srv/pics"}})),
            fs::path("/srv/pics/quillmarsh"));
  fs::create_directories(home.path() / ".config");
  // With no variable set, the settings file is asked before falling back to Pictures, and its
  // $HOME is replaced by the home folder.
  test::writeText(home.path() / ".config" / "user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(defaultScreenshotDir(from({{"HOME", h}})), home.path() / "Bilder" / "quillmarsh");
  // XDG_CONFIG_HOME takes the place of ~/.config, so the file naming Bilder is not looked at and
  // Pictures comes back.
  EXPECT_EQ(defaultScreenshotDir(from({{"HOME", h}, {"XDG_CONFIG_HOME", "/nowhere"}})),
            home.path() / "Pictures" / "quillmarsh");
  EXPECT_EQ(defaultScreenshotDir(from({})), fs::path()) << "no home, no default";
  EXPECT_EQ(defaultScreenshotDir(from({{"HOME", "relative"}})), fs::path());
}

TEST(ScreenshotFolder, SavingMakesTheFolderAndNeverReusesAName) {
  test::TempGameDir dir;
  const fs::path folder = dir.path() / "a" / "b";
  Screen screen{};
  std::array<Rgb6, 256> registers{};
  int counter = 0;
  const fs::path first = saveScreenshot(folder, screen, registers, counter);
  const fs::path second = saveScreenshot(folder, screen, registers, counter);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.parent_path(), folder);
  EXPECT_EQ(test::readText(first).substr(1, 3), "PNG");
  // An empty folder, which is what the default gives without a home, is an error when saving.
  EXPECT_THROW(saveScreenshot({}, screen, registers, counter), FatalError);
  test::writeText(dir.real("file"), "x");
  // A plain file stands where a parent folder is needed, so the folder cannot be made.
  EXPECT_THROW(saveScreenshot(dir.real("file") / "sub", screen, registers, counter), FatalError);
}

TEST(ScreenshotFolder, ANameTakenInAnotherLetterCaseIsPassedOver) {
  test::TempGameDir dir;
  // The first name of every second the save may fall in, in capitals.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> capitals;
  // Seven stamps, from one second before now to five after, so that a save which starts late still
  // meets a taken name.
  for (std::time_t t = now - 1; t <= now + 5; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    capitals.push_back(dir.path() / ("QUILLMARSH-" + std::string(stamp) + "-1.PNG"));
    test::writeText(capitals.back(), "someone's picture");
  }
  Screen screen{};
  std::array<Rgb6, 256> registers{};
  int counter = 0;
  const fs::path written = saveScreenshot(dir.path(), screen, registers, counter);
  EXPECT_EQ(test::readText(written).substr(1, 3), "PNG") << written;
  // The number 1 is taken for that second, so the save has to move on to another one.
  EXPECT_EQ(written.filename().string().find("-1.png"), std::string::npos) << written;
  for (const fs::path& p : capitals) EXPECT_EQ(test::readText(p), "someone's picture") << p;
}

}  // namespace
}  // namespace qm
