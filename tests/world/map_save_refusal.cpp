/*
 * Runs the save once and fails the calling test unless it throws the right FatalError.
 */
#include "world/map_save_refusal.h"

#include <gtest/gtest.h>

#include <string>

#include "core/fatal_error.h"
#include "world/tile_map.h"

namespace qm::test {

void expectSaveRefusedKeepingOldMap(HeadlessGame& game) {
  try {
    saveMap(game.g());
    // FAIL returns at once, which gtest allows only in a void function.
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileAccess);
    EXPECT_NE(std::string(e.what()).find("maps\\rpgmap.dat"), std::string::npos) << e.what();
  }
}

}  // namespace qm::test
