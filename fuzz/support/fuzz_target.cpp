#include "support/fuzz_target.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>

#include "files/atomic_writer.h"

namespace qm::fuzz {

namespace fs = std::filesystem;

namespace {

struct Entry {
  fs::file_type type;
  uintmax_t size;
  fs::file_time_type written;
  bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

// Everything below `root` except the game folder's contents when `skipGame`;
// sizes and times only with `details`.
Snapshot snapshot(const fs::path& root, bool skipGame, bool details) {
  Snapshot out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& p = it->path();
    fs::file_type type = it->symlink_status(ec).type();
    Entry e{type, 0, {}};
    if (details && type == fs::file_type::regular) {
      e.size = it->file_size(ec);
      e.written = it->last_write_time(ec);
    }
    out[p.lexically_relative(root).string()] = e;
    if (skipGame && it.depth() == 0 && p.filename() == "game") it.disable_recursion_pending();
  }
  return out;
}

// Paths and kinds only: the game folder's contents change with every input.
Snapshot shape(const fs::path& game) { return snapshot(game, false, false); }

struct Folders {
  const test::ReaderFeed* feed = nullptr;
  fs::path outer, game;
  Snapshot outside, gameShape;
};

Folders& folders() {
  static Folders f;
  return f;
}

void prepareGame() {
  Folders& f = folders();
  std::error_code ec;
  fs::remove_all(f.game, ec);
  fs::create_directories(f.game);
  // A link planted in the game folder that leads out of it.
  fs::create_directory_symlink(f.outer / "beside", f.game / "linkout");
  f.feed->prepare(f.game);
  f.gameShape = shape(f.game);
}

void removeFolders() {
  std::error_code ec;
  fs::remove_all(folders().outer, ec);
}

void writeSeeds(const std::vector<std::vector<uint8_t>>& seeds) {
  const char* dir = std::getenv("QM_FUZZ_SEEDS");
  if (!dir || !*dir) return;
  fs::create_directories(dir);
  for (size_t i = 0; i < seeds.size(); ++i) {
    fs::path p = fs::path(dir) / ("built-in-" + std::to_string(i));
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(seeds[i].data()),
                                             static_cast<std::streamsize>(seeds[i].size()));
  }
}

}  // namespace

std::vector<uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Game folders live in memory where the machine has a memory file system;
// the writer's sync, which only a power cut would need, is left out.
fs::path fastTemporaryFolder() {
  std::error_code ec;
  if (std::getenv("TMPDIR") == nullptr && fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return fs::temp_directory_path();
}

void initialise(const test::ReaderFeed& feed, const std::vector<std::vector<uint8_t>>& seeds) {
  Folders& f = folders();
  f.feed = &feed;
  writeCalls().fsync = [](int) { return 0; };
  std::string pattern = (fastTemporaryFolder() / "quillmarsh-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  f.outer = pattern;
  f.game = f.outer / "game";
  fs::create_directories(f.outer / "beside");
  std::ofstream(f.outer / "beside" / "secret.txt") << "outside the game folder\n";
  std::ofstream(f.outer / "sentinel") << "must not change\n";
  prepareGame();
  f.outside = snapshot(f.outer, true, true);
  writeSeeds(seeds);
  std::atexit(removeFolders);
}

int runInput(const uint8_t* data, size_t size) {
  Folders& f = folders();
  // Relative names that slip past the game files land beside the game
  // folder and are seen. libFuzzer's own files keep the real directory.
  const fs::path home = fs::current_path();
  fs::current_path(f.outer);
  f.feed->feed(f.game, std::span<const uint8_t>(data, size));
  std::error_code ec;
  const bool stayed = fs::equivalent(fs::current_path(), f.outer, ec);
  fs::current_path(home);
  if (snapshot(f.outer, true, true) != f.outside) {
    std::fprintf(stderr, "quillmarsh fuzz: something beside the game folder changed\n");
    std::abort();
  }
  if (!stayed) {
    std::fprintf(stderr, "quillmarsh fuzz: the working directory changed\n");
    std::abort();
  }
  if (shape(f.game) != f.gameShape) prepareGame();
  return 0;
}

}  // namespace qm::fuzz
