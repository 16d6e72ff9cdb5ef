// Saved states, as shared between players: read, checked, and played on.
#include <memory>

#include "app/main_loop.h"
#include "core/fatal_error.h"
#include "harness/save_state.h"
#include "support/fuzz_target.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"

namespace {

// The minimal game saved before its first pass and after a few.
std::vector<std::vector<uint8_t>> seeds() {
  qm::test::TempGameDir game;
  qm::test::writeMinimalGame(game);
  std::vector<std::vector<uint8_t>> out;
  for (int passes : {0, 30}) {
    qm::HeadlessPlatform platform(qm::GameFiles(game.path()), 3);
    auto g = std::make_unique<qm::Game>();
    g->run.platform = &platform;
    qm::startUp(*g, {});
    try {
      for (int pass = 0; pass < passes; ++pass) qm::mainLoopPass(*g);
    } catch (const qm::ProgramEnd&) {
    }
    out.push_back(qm::saveState(*g));
  }
  return out;
}

}  // namespace

QM_FUZZ_TARGET(qm::test::readerFeed("saved_state"), seeds())
