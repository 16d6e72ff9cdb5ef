// F5 in the editor keeps the map file's mode, and a save that fails loses
// nothing: cases set up with file modes and a disk that fills up.
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "play/action_keys.h"
#include "play/dispatch.h"
#include "support/disk_faults.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/tile_map.h"

namespace qm {
namespace {

// F5 as the editor's user presses it: one pass with the key newly down.
// What the editor said on standard error.
std::string pressF5(Game& g) {
  g.scanCode = kKeyF5;
  g.previousScanCode = 0;
  testing::internal::CaptureStderr();
  try {
    playKeys(g);
  } catch (...) {
    // The capture must end, or the next test's cannot start.
    testing::internal::GetCapturedStderr();
    throw;
  }
  return testing::internal::GetCapturedStderr();
}

mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

DeveloperSettings editorSettings() {
  DeveloperSettings editor;
  editor.editorMode = 1;
  return editor;
}

// The editor on the minimal game, its map loaded.
struct EditorGame : test::HeadlessGame {
  EditorGame() : test::HeadlessGame(editorSettings()) {
    test::writeMinimalGame(dir);
    loadMap(g());
  }
};

TEST(EditorSave, F5KeepsTheMapFilesMode) {
  EditorGame game;
  const std::filesystem::path map = game.dir.real("maps\\rpgmap.dat");
  ASSERT_EQ(::chmod(map.c_str(), 0640), 0);
  game.g().tileMap.at(3, 3, 0) = 42;
  pressF5(game.g());
  EXPECT_EQ(modeOf(map), 0640u);
  EXPECT_EQ(game.dir.read("maps\\rpgmap.dat"), mapFileBytes(game.g().tileMap));
}

// A save that fails keeps the old map whole on disk and the edits in the
// editor, which says so and goes on: the next save that can be made has
// them. Root may write anything; a map without write permission is
// refused all the same, so the cases hold wherever they run.
TEST(EditorSave, AFailedSaveIsToldAndTheEditorGoesOnWithItsEdits) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<test::ScopedWriteCalls>(const std::filesystem::path& map)> fail;
    const char* said;
  };
  const Case cases[] = {
      {"write-protected",
       [](const std::filesystem::path& map) {
         EXPECT_EQ(::chmod(map.c_str(), 0444), 0);
         return nullptr;
       },
       "save failed: file access error: maps\\rpgmap.dat (write-protected file refused)\n"},
      {"disk full",
       [](const std::filesystem::path&) { return std::make_unique<test::ScopedWriteCalls>(test::diskFullAfter(100)); },
       "save failed: file access error: maps\\rpgmap.dat (No space left on device)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorGame game;
    const std::filesystem::path map = game.dir.real("maps\\rpgmap.dat");
    const std::vector<uint8_t> before = game.dir.read("maps\\rpgmap.dat");
    const mode_t mode = modeOf(map);
    game.g().tileMap.at(3, 3, 0) = 42;
    {
      const auto failing = c.fail(map);
      EXPECT_EQ(pressF5(game.g()), c.said);
    }
    EXPECT_EQ(game.dir.read("maps\\rpgmap.dat"), before);
    EXPECT_EQ(game.g().tileMap.at(3, 3, 0), 42) << "the edit is kept";
    ASSERT_EQ(::chmod(map.c_str(), mode), 0);
    EXPECT_EQ(pressF5(game.g()), "saved maps\\rpgmap.dat\n");
    EXPECT_EQ(game.dir.read("maps\\rpgmap.dat"), mapFileBytes(game.g().tileMap));
  }
}

}  // namespace
}  // namespace qm
