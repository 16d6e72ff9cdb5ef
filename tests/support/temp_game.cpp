/*
 * Writes, reads and lists files in a temporary folder and removes the folder with its fixture.
 * Reading and writing both go through real(), the one place that turns a game name into a path on
 * disk. HeadlessGame puts a platform on such a folder and links the game state to it.
 */
#include "support/temp_game.h"

#include <fstream>
#include <iterator>

namespace qm::test {

namespace fs = std::filesystem;

TempGameDir::~TempGameDir() {
  std::error_code ec;
  // A folder without its owner's write right could not be emptied, so the rights come back first.
  // The error code keeps both calls from throwing out of the destructor.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

fs::path TempGameDir::real(std::string_view gameName) const {
  std::string name(gameName);
  for (char& c : name)
    if (c == '\\') c = '/';
  return path_ / name;
}

void TempGameDir::write(std::string_view gameName, std::string_view bytes) const {
  fs::path p = real(gameName);
  // An output stream makes no folders, so the parents must exist before it opens the file.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempGameDir::write(std::string_view gameName, const std::vector<uint8_t>& bytes) const {
  write(gameName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> TempGameDir::read(std::string_view gameName) const {
  std::ifstream in(real(gameName), std::ios::binary);
  // A file that cannot be opened gives an empty vector, just as an empty file does.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> regularFilesBelow(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) names.insert(fs::relative(e.path(), dir).generic_string());
  return names;
}

// The members are built in the order of their declaration: the folder exists before the platform
// gets its path, and goes only after the platform has gone.
HeadlessGame::HeadlessGame(DeveloperSettings settings, uint64_t seed)
    : platform(std::make_unique<HeadlessPlatform>(GameFiles(dir.path()), seed)), state(std::make_unique<Game>()) {
  state->run.platform = platform.get();
  setStartValues(*state, settings);
}

}  // namespace qm::test
