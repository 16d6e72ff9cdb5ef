#pragma once
// What reading or writing a game file ended with, for the game files' tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/fatal_error.h"
#include "files/game_files.h"

namespace qm::test {

inline ErrorKind kindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const FatalError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no error";
  return ErrorKind::FileAccess;
}

// The message reading `name` ends with; empty when it was read.
inline std::string readingFails(const GameFiles& files, const std::string& name, size_t limit = 1 << 20) {
  try {
    files.readAll(name, limit);
  } catch (const FatalError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::FileAccess) << e.what();
    return e.what();
  }
  return {};
}

}  // namespace qm::test
