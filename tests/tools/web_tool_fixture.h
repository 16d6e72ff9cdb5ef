#pragma once
// quillmarsh-web's tests: a game folder in a temporary folder, a stand-in
// for the browser engine's files, and the written game.pack read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_game.h"

namespace qm::test {

inline const std::vector<std::string> kCopied = {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css"};
inline const std::set<std::string> kPageFiles = {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css",
                                                 "index.html", "game_package.js", "favicon.png", "game.pack"};
inline const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8);

// game.pack read back: name -> bytes.
std::map<std::string, std::string> unpack(const std::string& packed);
// A file with the folders it needs.
void put(const std::filesystem::path& path, const std::string& text);
std::set<std::string> namesIn(const std::filesystem::path& dir);

class WebTool : public ::testing::Test {
 protected:
  WebTool();
  void writeEngine(const std::string& word);
  ProgramResult publish(std::vector<std::string> extra = {});
  std::map<std::string, std::string> packed() { return unpack(readText(out / "game.pack")); }
  TempGameDir dir;
  std::filesystem::path game, engine, out;
};

}  // namespace qm::test
