#pragma once
// Files put down and read back by the atomic writer's tests, and the names
// of its temporaries.
#include <sys/stat.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace qm::test {

inline std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

inline std::string contentOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put(const std::filesystem::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }

inline size_t entriesIn(const std::filesystem::path& dir) {
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

inline std::string temporaryName(std::string_view target, pid_t pid, std::string_view hex = "0123456789abcdef") {
  return "." + std::string(target) + ".qmtmp-" + std::to_string(pid) + "-" + std::string(hex);
}

#ifndef _WIN32
// The mode of the entry itself, a link not followed.
inline mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}
#endif

}  // namespace qm::test
