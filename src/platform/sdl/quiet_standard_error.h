#pragma once
// Standard error pointed at the null device while one lives: the sound
// libraries SDL tries in turn report every missing device there, and a
// missing device only means a silent bell (quiet_standard_error_posix.cpp,
// quiet_standard_error_windows.cpp).

namespace qm {

class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace qm
