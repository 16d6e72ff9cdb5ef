#include "support/reader_feeds.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/clock_file.h"
#include "app/main_loop.h"
#include "app/state_panel_text.h"
#include "core/fatal_error.h"
#include "core/number_file.h"
#include "core/run_context.h"
#include "files/atomic_writer.h"
#include "files/game_files.h"
#include "gfx/bmp.h"
#include "gfx/day_night.h"
#include "gfx/font.h"
#include "gfx/palette.h"
#include "harness/keys_file.h"
#include "harness/save_state.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "platform/scaled_view.h"
#include "script/field_reader.h"
#include "script/script_runner.h"
#include "script/script_trace.h"
#include "support/minimal_game.h"
#include "support/planted_entries.h"
#include "support/temp_game.h"
#include "world/sheet_conversion.h"
#include "world/sheets.h"
#include "world/tile_map.h"

namespace qm::test {

namespace fs = std::filesystem;

namespace {

// A game state with its start values on a headless platform in `game`.
// The states are made once per process and put back to the start values
// for each use: a fresh one costs more than most readers. Slot 1 is for a
// second state alive at the same time (a round trip).
struct GameOn {
  explicit GameOn(const fs::path& game, size_t slot = 0) : platform(GameFiles(game), 1), state(reused(slot)) {
    state = startValues();
    state.run.platform = &platform;
  }
  Game& g() { return state; }
  HeadlessPlatform platform;
  Game& state;

 private:
  static const Game& startValues() {
    static const std::unique_ptr<Game> values = [] {
      auto s = std::make_unique<Game>();
      setStartValues(*s, {});
      return s;
    }();
    return *values;
  }
  static Game& reused(size_t slot) {
    static std::unique_ptr<Game> states[2] = {std::make_unique<Game>(), std::make_unique<Game>()};
    return *states[slot];
  }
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
  // Entry by entry: the standard library on Windows, which has no inode
  // numbers, takes two folders of one drive for one and refuses the copy.
  for (const fs::directory_entry& entry : fs::directory_iterator(made.path()))
    fs::copy(entry.path(), game / entry.path().filename(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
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
  Game& g = on.g();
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
  handled([&] { files.readAll(name, 1 << 20); });
  handled([&] {
    fs::path real = files.resolveForWrite(name);
    if (!inside(real.parent_path(), game)) fault("write target outside the game folder: " + real.string());
  });
  handled([&] {
    const std::string text = "written";
    files.writeAtomically(name, bytesOf(text));
    std::vector<uint8_t> back = files.readAll(name, 1 << 20);
    if (std::string(back.begin(), back.end()) != text) fault("a written file did not read back");
  });
  (void)files.exists(name);
}

void feedMap(const fs::path& game, std::span<const uint8_t> bytes) {
  putGameFile(game, kMapFileName, bytes);
  GameOn on(game);
  handled([&] {
    loadMap(on.g());
    // The editor's save must give back the very map it was loaded as.
    saveMap(on.g());
    GameOn again(game, 1);
    loadMap(again.g());
    if (again.g().tileMap.cells != on.g().tileMap.cells) fault("map changed in a save and load round trip");
  });
}

void feedScriptFields(const fs::path&, std::span<const uint8_t> bytes) {
  std::string field;
  size_t position = 0, start = 0;
  for (;;) {
    const size_t before = position;
    if (atEndOfScript(bytes, position)) break;
    if (!readField(bytes, position, field, start)) break;
    if (position <= before || position > bytes.size()) fault("the field reader did not move forward");
    if (start < before || start > position) fault("a field started outside what was read");
  }
}

// The script run: the minimal game, loaded once, with a switched script, a
// picture and every file a command may name. Each input is the main script.
const char* const kSwitchedScript =
    "lokal (2)=1\r\nsettile (3;4;1;9)\r\nsetnpc random\r\ntextbox\r\nfrom the switched script\r\n"
    "closetextbox\r\nswitchscript (mainscr.txt)\r\n";

void prepareScriptGame(const fs::path& game) {
  prepareMinimalGame(game);
  putGameFile(game, "script\\sub.txt", bytesOf(kSwitchedScript));
  std::vector<uint8_t> picture(320 * 200);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i / 320);
  putGameFile(game, "tiles\\picture.bmp", makeBmp8(320, 200, picture));
}

// The loaded game, made once per folder: start-up is far slower than a run.
const Game& loadedGame(const fs::path& game) {
  static fs::path loadedFrom;
  static std::unique_ptr<HeadlessPlatform> platform;
  static std::unique_ptr<Game> loaded;
  if (!loaded || loadedFrom != game) {
    platform = std::make_unique<HeadlessPlatform>(GameFiles(game), 1);
    loaded = std::make_unique<Game>();
    loaded->run.platform = platform.get();
    startUp(*loaded, {});
    loadedFrom = game;
  }
  return *loaded;
}

void feedScriptRun(const fs::path& game, std::span<const uint8_t> bytes) {
  const Game& loaded = loadedGame(game);
  putGameFile(game, "script\\mainscr.txt", bytes);
  HeadlessPlatform platform(GameFiles(game), 1);
  // Pictures and clips wait in loops of their own: a key ends a picture,
  // the frame limit ends everything else.
  // A picture shown after the last key would wait on the keyboard for good:
  // the virtual-time limit ends such waits quickly.
  RunLimits limits;
  limits.frames = 40;
  limits.untilMs = 2000;
  platform.setLimits(limits);
  platform.queueKeys({{100, 0x39}, {150, 0xB9}, {300, 0x1D}, {350, 0x9D}});
  auto state = std::make_unique<Game>(loaded);
  Game& g = *state;
  g.run.platform = &platform;
  g.keyboardHandlerInstalled = 0;
  buildKeyboardHandler(g);
  installKeyboardHandler(g);
  // The trace and the window's state panel read whatever the script leaves.
  ScriptTrace trace({[](const std::string&) {}, {}});
  g.run.scriptTrace = &trace;
  handled([&] {
    runScript(g);
    // A few passes draw what the script set up (text box, tiles, characters).
    for (int pass = 0; pass < 4; ++pass) mainLoopPass(g);
  });
  statePanelLines(g);
}

// Pictures: the reserved header bytes 6..9, which readers skip, place the
// picture, so that clipping at every edge is fuzzed too.
void feedBmp(const fs::path& game, std::span<const uint8_t> bytes) {
  putGameFile(game, "tiles\\title.bmp", bytes);
  auto at = [&](size_t k) {
    return static_cast<int16_t>(k + 1 < bytes.size() ? bytes[k] | bytes[k + 1] << 8 : 0);
  };
  GameOn on(game);
  Game& g = on.g();
  handled([&] { loadBmp(g, "tiles\\title.bmp", at(6), at(8)); });
  try {
    showPalette(g, g.basePalette);
  } catch (const FatalError& e) {
    fault(std::string("colours taken from a picture were refused: ") + e.what());
  }
}

// Image-save files, read both as a full-screen sheet and as a portrait.
void feedImageSave(const fs::path& game, std::span<const uint8_t> bytes) {
  putGameFile(game, "tiles\\tiles1.bsp", bytes);
  putGameFile(game, "tiles\\Charhd02.bsp", bytes);
  GameOn on(game);
  handled([&] { loadTileSheets(on.g()); });
  handled([&] { loadPortraits(on.g()); });
}

void feedFontList(const fs::path& game, std::span<const uint8_t> bytes) {
  putGameFile(game, "font\\type02.txt", bytes);
  GameOn on(game);
  Game& g = on.g();
  handled([&] {
    loadFont(g);
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    setTextColours(g, 15, 0, 1);
    drawText(g, every, -8, 0);
    setTextColours(g, -1, -1, -9);
    drawText(g, every, 300, 195);
  });
}

// The clock file, then the clock at the turn of every hour it names.
void feedClockFile(const fs::path& game, std::span<const uint8_t> bytes) {
  putGameFile(game, "data\\date\\date.txt", bytes);
  GameOn on(game);
  Game& g = on.g();
  handled([&] {
    readPaletteFile(g, "tiles\\tiles.pal", g.basePalette);
    readClockFile(g);
    const int hours = std::min<int>(std::max<int>(g.hoursPerDay, 1), static_cast<int>(g.dayMinutes.size()));
    for (int h = 0; h < hours; ++h) {
      const int16_t day = g.dayMinutes[static_cast<size_t>(h)];
      for (int16_t minute : {int16_t{0}, day, static_cast<int16_t>(day + 1), static_cast<int16_t>(g.minutesPerHour - 1)}) {
        g.clockHour = static_cast<int16_t>(h);
        g.clockMinute = minute;
        g.tickCounter = 359;
        updateDayNight(g);
      }
    }
  });
}

// Keys files are given on the command line, not by the game: their refusal
// is a KeysFileError.
void feedKeysFile(const fs::path& game, std::span<const uint8_t> bytes) {
  putGameFile(game, "keys.txt", bytes);
  try {
    KeysScript script = readKeysFile(game / "keys.txt");
    (void)pressesEsc(script);
    HeadlessPlatform platform(GameFiles(game), script.seed.value_or(1));
    platform.queueKeys(script.keys);
    RunLimits limits;
    limits.frames = 20;
    platform.setLimits(limits);
    handled([&] {
      for (;;) platform.waitForRetrace();
    });
  } catch (const KeysFileError&) {
  }
}

// A saved state as given, and sealed again (its length and checksum made to
// fit) so that the reader's checks of every value are reached. One that
// reads is played on for a few passes, and saved and read again.
void feedSavedState(const fs::path& game, std::span<const uint8_t> bytes) {
  std::vector<uint8_t> sealed(bytes.begin(), bytes.end());
  sealState(sealed);
  for (std::span<const uint8_t> input : {bytes, std::span<const uint8_t>(sealed)}) {
    SavedRun run;
    try {
      run = readSaveState(input);
    } catch (const SaveStateError&) {
      continue;
    }
    HeadlessPlatform platform(GameFiles(game), 1);
    (void)compareWithGame(run, platform.files());
    auto g = std::make_unique<Game>();
    g->run.platform = &platform;
    restoreSavedRun(*g, std::move(run));
    RunLimits limits;
    limits.frames = platform.clock().frames() + 8;
    limits.untilMs = platform.clock().ms() + 500;
    platform.setLimits(limits);
    bool played = false;
    handled([&] {
      resumeStartUp(*g);
      for (int pass = 0; pass < 4; ++pass) mainLoopPass(*g);
      played = true;
    });
    if (!played) continue;
    try {
      (void)readSaveState(saveState(*g));
    } catch (const SaveStateError& e) {
      fault(std::string("a state played on from a saved one does not read back: ") + e.what());
    }
  }
}

// The developer conversion from a fuzzed tiles\tiles.bmp; what it writes
// must load as the game loads it.
void feedConverter(const fs::path& game, std::span<const uint8_t> bytes) {
  putGameFile(game, "tiles\\tiles.bmp", bytes);
  GameOn on(game);
  handled([&] {
    convertSheets(on.g());
    GameOn again(game, 1);
    loadTileSheets(again.g());
    loadPortraits(again.g());
  });
}

// The window picture at a window size, pitch and sequence of screen and
// colour changes from the input: nothing is written beyond a row's width or
// the last row, and after every draw each pixel shows what it should.
void feedScaledView(const fs::path&, std::span<const uint8_t> bytes) {
  size_t at = 0;
  auto next = [&]() -> uint32_t { return at < bytes.size() ? bytes[at++] : 0; };
  auto next16 = [&] { return next() | next() << 8; };
  const int width = 1 + static_cast<int>(next16() % 640), height = 1 + static_cast<int>(next16() % 480);
  const int pitch = width + static_cast<int>(next() % 16);
  constexpr uint32_t kPoison = 0x5A5A5A5Au, kBlack = 0xFF000000u;
  std::vector<uint32_t> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(height), kPoison);
  const PixelRows target{pixels.data(), width, height, pitch};
  Screen video{};
  std::array<uint32_t, 256> colours{};
  for (uint32_t i = 0; i < 256; ++i) colours[i] = 0xFF000000u | i * 0x010203u;
  ScaledView view;
  int viewWidth = width, viewHeight = height;
  if (int64_t{width} * 3 > int64_t{height} * 4) viewWidth = height * 4 / 3;
  else viewHeight = width * 3 / 4;
  const int viewX = (width - viewWidth) / 2, viewY = (height - viewHeight) / 2;
  for (int draws = 0; draws < 6 && at < bytes.size(); ++draws) {
    for (int change = next() % 32; change > 0; --change) {
      const uint32_t op = next();
      if (op == 0) view.invalidate();
      else if (op == 1) colours[next()] = 0xFF000000u | next16();
      else video[next16() % video.size()] = static_cast<uint8_t>(op);
    }
    const RowSpan span = view.draw(video, colours, kBlack, target);
    if (span.first < 0 || span.end > height || (!span.empty() && span.first >= span.end)) fault("row span out of the window");
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < pitch; ++x) {
        const uint32_t got = pixels[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)];
        uint32_t want = kPoison;
        if (x < width) {
          const bool inView = x >= viewX && x < viewX + viewWidth && y >= viewY && y < viewY + viewHeight;
          want = !inView ? kBlack
                         : colours[video[static_cast<size_t>((y - viewY) * kScreenHeight / viewHeight * kScreenWidth +
                                                              (x - viewX) * kScreenWidth / viewWidth)]];
        }
        if (got != want) fault("window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is wrong");
      }
  }
}

// Output paths inside a folder of every kind of entry: the check names a
// problem exactly when the write fails, neither touches anything on a
// refusal, and a write leaves the bytes and no temporary file.
void prepareOutputs(const fs::path& game) {
  putGameFile(game, "plain", bytesOf("old"));
  putGameFile(game, "protected", bytesOf("old"));
  fs::permissions(game / "protected", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  putGameFile(game, "folder/inner", bytesOf("old"));
  plantLinksAndDevice(game);
}

void feedOutputPaths(const fs::path& game, std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  const SpecialTargets special = bytes[0] & 1 ? SpecialTargets::WriteInto : SpecialTargets::Refuse;
  // Parts of a name below the folder; the link planted to lead out of it is
  // one the writer may follow when the user names it, so it is left out.
  fs::path path = game;
  std::string part;
  size_t parts = 0;
  for (size_t i = 1; i <= bytes.size() && parts < 4; ++i) {
    const char c = i < bytes.size() ? static_cast<char>(bytes[i]) : '/';
    if (c != '/' && c != '\0') {
      if (part.size() < 64) part += c;
      continue;
    }
    if (!part.empty() && part != "." && part != ".." && part != "linkout") {
      path /= part;
      ++parts;
    }
    part.clear();
  }
  const std::string problem = outputProblem(path, special);
  const std::string text = "written";
  try {
    writeFileAtomically(path, bytesOf(text), special);
    if (!problem.empty()) fault("written although the check said: " + problem);
  } catch (const WriteError& e) {
    if (problem.empty()) fault(std::string("the check passed, the write failed: ") + e.what());
    return;
  }
  if (!isStreamTarget(path)) {
    std::ifstream in(path, std::ios::binary);
    const std::string back{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (back != text) fault("the written file does not hold the bytes");
  }
  // The file asked for may itself be named like a temporary; only others count.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game))
    if (entry.path() != path && isWriterTemporary(entry.path().filename().string()))
      fault("a temporary file was left: " + entry.path().string());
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
      {"map", prepareMinimalGame, feedMap},
      {"script_fields", noPreparation, feedScriptFields},
      {"script_run", prepareScriptGame, feedScriptRun},
      {"bmp", prepareMinimalGame, feedBmp},
      {"image_save", prepareMinimalGame, feedImageSave},
      {"font_list", prepareMinimalGame, feedFontList},
      {"clock_file", prepareMinimalGame, feedClockFile},
      {"keys_file", noPreparation, feedKeysFile},
      {"saved_state", prepareMinimalGame, feedSavedState},
      {"converter", prepareMinimalGame, feedConverter},
      {"scaled_view", noPreparation, feedScaledView},
      {"output_paths", prepareOutputs, feedOutputPaths},
  };
  return feeds;
}

const ReaderFeed& readerFeed(std::string_view name) {
  for (const ReaderFeed& feed : readerFeeds())
    if (feed.name == name) return feed;
  throw std::out_of_range("no reader feed named " + std::string(name));
}

}  // namespace qm::test
