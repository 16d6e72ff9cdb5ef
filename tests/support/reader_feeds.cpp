#include "support/reader_feeds.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/game_state.h"
#include "app/main_loop.h"
#include "app/number_file.h"
#include "app/title_screen.h"
#include "gfx/bmp.h"
#include "gfx/day_night.h"
#include "gfx/font.h"
#include "gfx/font_list.h"
#include "gfx/palette.h"
#include "input/keyboard.h"
#include "platform/fatal_error.h"
#include "platform/game_files.h"
#include "platform/platform.h"
#include "script/field_reader.h"
#include "script/script_runner.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheets.h"
#include "world/tile_map.h"

namespace qm::test {

namespace fs = std::filesystem;

namespace {

// A game state with its start values on a headless platform in `game`.
struct GameOn {
  explicit GameOn(const fs::path& game) : platform(GameFiles(game), 1), state(std::make_unique<GameState>()) {
    state->platform = &platform;
    setStartValues(*state, {});
  }
  GameState& g() { return *state; }
  HeadlessPlatform platform;
  std::unique_ptr<GameState> state;
};

// Runs one step; the ways a bad file legitimately ends a run are swallowed.
template <class Step>
void handled(Step&& step) {
  try {
    step();
  } catch (const FatalError&) {
  } catch (const ProgramEnd&) {
  }
}

[[noreturn]] void fault(const std::string& what) { throw std::logic_error(what); }

std::span<const uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void noPreparation(const fs::path&) {}

// The small complete game of the tests, copied into `game`.
void prepareMinimalGame(const fs::path& game) {
  TempGameDir made;
  writeMinimalGame(made);
  fs::copy(made.path(), game, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void feedNumberFile(const fs::path&, std::span<const uint8_t> bytes) {
  NumberFile file(std::vector<uint8_t>(bytes.begin(), bytes.end()), "data\\date\\date.txt");
  handled([&] {
    int line = file.line();
    while (file.next()) {
      if (file.line() < line) fault("line numbers went backwards");
      line = file.line();
    }
  });
}

void feedPalette(const fs::path& game, std::span<const uint8_t> bytes) {
  putGameFile(game, "tiles\\tiles.pal", bytes);
  GameOn on(game);
  GameState& g = on.g();
  handled([&] {
    readPaletteFile(g, "tiles\\tiles.pal", g.basePalette);
    // What was read must survive being written and read again.
    writePaletteFile(g, "tiles\\copy.pal", g.basePalette);
    Palette again{};
    readPaletteFile(g, "tiles\\copy.pal", again);
    if (again != g.basePalette) fault("palette changed in a write and read round trip");
    applyPalette(g);
  });
  handled([&] { showPalette(g, g.basePalette); });
}

// Names: a few real entries in mixed case, and the link out of the folder
// that the fuzz folder plants beside them.
void prepareNames(const fs::path& game) {
  putGameFile(game, "script\\mainscr.txt", bytesOf("rem\r\n"));
  putGameFile(game, "Tiles\\Title.BMP", bytesOf("BM"));
  fs::create_directories(game / "maps");
}

bool inside(const fs::path& path, const fs::path& root) {
  std::error_code ec;
  fs::path canon = fs::weakly_canonical(path, ec);
  fs::path canonRoot = fs::canonical(root, ec);
  auto [r, p] = std::mismatch(canonRoot.begin(), canonRoot.end(), canon.begin(), canon.end());
  return r == canonRoot.end();
}

void feedGameFileName(const fs::path& game, std::span<const uint8_t> bytes) {
  const std::string name(bytes.begin(), bytes.end());
  GameFiles files(game);
  handled([&] {
    fs::path real = files.resolveExisting(name);
    if (!inside(real, game)) fault("resolved outside the game folder: " + real.string());
  });
  handled([&] { files.readAll(name); });
  handled([&] {
    fs::path real = files.resolveForWrite(name);
    if (!inside(real.parent_path(), game)) fault("write target outside the game folder: " + real.string());
  });
  handled([&] {
    const std::string text = "written";
    files.writeAtomically(name, bytesOf(text));
    std::vector<uint8_t> back = files.readAll(name);
    if (std::string(back.begin(), back.end()) != text) fault("a written file did not read back");
  });
  (void)files.exists(name);
}

#include "script/field_reader.h"
#include "script/script_runner.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheets.h"
#include "world/tile_map.h"
  });
}

}  // namespace

void putGameFile(const fs::path& game, std::string_view gameName, std::span<const uint8_t> bytes) {
  std::string name(gameName);
  for (char& c : name)
    if (c == '\\') c = '/';
  fs::path path = game / name;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const std::vector<ReaderFeed>& readerFeeds() {
  static const std::vector<ReaderFeed> feeds = {
      {"number_file", noPreparation, feedNumberFile},
      {"palette", noPreparation, feedPalette},
      {"game_file_names", prepareNames, feedGameFileName},
#include "script/field_reader.h"
#include "script/script_runner.h"
#include "support/minimal_game.h"
#include "support/temp_game.h"
#include "world/sheets.h"
#include "world/tile_map.h"
  };
  return feeds;
}

const ReaderFeed& readerFeed(std::string_view name) {
  for (const ReaderFeed& feed : readerFeeds())
    if (feed.name == name) return feed;
  throw std::out_of_range("no reader feed named " + std::string(name));
}

}  // namespace qm::test
