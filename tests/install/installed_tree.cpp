/*
 * Installs the build into a temporary root and gives the tests two views of the result: filesBelow
 * for which files are there, and snapshot for whether anything changed. A test takes one snapshot
 * before its runs and one after, and changesBetween turns the two into readable lines. Programs
 * are run through PlayerRoom, whose folders and environment keep their writes out of the installed
 * tree.
 */
#include "installed_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "support/child_process.h"

namespace qm::test {

namespace fs = std::filesystem;

// DESTDIR goes in front of the prefix, so files land below root/usr while the build still installs
// as if to /usr. ASSERT_EQ needs a void function and leaves only this one, not the calling test.
void installBuild(const fs::path& root, const std::string& component) {
  std::vector<std::string> args = {"--install", QM_BINARY_DIR, "--prefix", "/usr"};
  if (!component.empty()) args.insert(args.end(), {"--component", component});
  const ToolRun r = runTool(QM_CMAKE_COMMAND, args, {{"DESTDIR", root.string()}});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
}

std::set<std::string> filesBelow(const fs::path& dir) {
  std::set<std::string> files;
  // Links are listed even when they point to a folder, and are not followed. Plain folders are
  // left out, so an empty one shows only in a snapshot.
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (!entry.is_directory() || entry.is_symlink()) files.insert(fs::relative(entry.path(), dir).string());
  return files;
}

Snapshot snapshot(const fs::path& dir) {
  Snapshot out;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // Describes a link itself and not its target.
    const fs::file_status s = entry.symlink_status();
    std::string print = std::to_string(int(s.type())) + " " + std::to_string(int(s.permissions()));
    if (fs::is_regular_file(s)) {
      // The time catches a file rewritten with the same bytes, which size and hash would miss.
      print += " " + std::to_string(entry.file_size()) + " " +
               std::to_string(entry.last_write_time().time_since_epoch().count()) + " " +
               std::to_string(std::hash<std::string>{}(readText(entry.path())));
    } else if (fs::is_directory(s)) {
      // A folder's time moves when an entry is added or removed, so even a file created and
      // deleted again during a run leaves a trace.
      print += " " + std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    out[fs::relative(entry.path(), dir).string()] = print;
  }
  return out;
}

std::string changesBetween(const Snapshot& before, const Snapshot& after) {
  std::string out;
  for (const auto& [path, print] : before) {
    const auto it = after.find(path);
    if (it == after.end()) out += "removed " + path + "\n";
    else if (it->second != print) out += "changed " + path + "\n";
  }
  for (const auto& [path, print] : after)
    if (!before.count(path)) out += "added " + path + "\n";
  return out;
}

PlayerRoom::PlayerRoom() {
  // Made up front because "work" has to exist before a program can start in it; the others are the
  // folders env names.
  for (const char* d : {"work", "home", "pictures", "data", "config", "cache", "state"})
    fs::create_directories(room.path() / d);
}

// Leak reports are turned off for builds with AddressSanitizer, where a leak would change the exit
// code that the tests check.
std::map<std::string, std::string> PlayerRoom::env() const {
  const fs::path r = room.path();
  return {{"HOME", (r / "home").string()},
          {"XDG_PICTURES_DIR", (r / "pictures").string()},
          {"XDG_DATA_HOME", (r / "data").string()},
          {"XDG_CONFIG_HOME", (r / "config").string()},
          {"XDG_CACHE_HOME", (r / "cache").string()},
          {"XDG_STATE_HOME", (r / "state").string()},
          {"ASAN_OPTIONS", "detect_leaks=0"}};
}

ToolRun runIn(const PlayerRoom& player, const fs::path& program, const std::vector<std::string>& args) {
  return runTool(program, args, player.env(), player.cwd());
}

std::vector<std::string> walkthroughArgs(const fs::path& dump) {
  return {"--headless", "--keys", std::string(QM_SOURCE_DIR) + "/tests/demo/walkthrough.keys", "--until-ms", "60000",
          "--dump-state", dump.string()};
}

}  // namespace qm::test

namespace qm::test {

std::string buildTreeWalkthrough() {
  TempGameDir work;
  std::vector<std::string> args = walkthroughArgs(work.path() / "d.json");
  // Names the source's game folder outright, so the reference does not depend on how a program
  // searches for one.
  args.insert(args.end(), {"--game-dir", std::string(QM_SOURCE_DIR) + "/game"});
  const ToolRun r = runTool(builtProgram(), args);
  // EXPECT and not ASSERT, since this function returns a value.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return readText(work.path() / "d.json");
}

}  // namespace qm::test
