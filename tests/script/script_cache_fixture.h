#pragma once
// The game the script cache's tests run in, shared by their files: files
// written by a test count as settled, so the kept bytes are used.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/checked_files.h"
#include "support/file_edits.h"
#include "support/temp_game.h"

namespace qm::test {

struct ScriptCacheTest : ::testing::Test {
  test::HeadlessGame game;
  Game& g = game.g();
  ScriptCacheTest() {
    // Files written by the test count as settled: the kept bytes are used.
    game.platform->checkedFiles() = CheckedFiles(game.platform->files(), game.platform->clock(), test::anHourLater());
  }
  std::filesystem::path real(const std::string& name) { return game.dir.real("script\\" + name); }
};

}  // namespace qm::test
