/*
 * Swaps descriptor 2 for the null device on construction and puts the saved duplicate back on
 * destruction.
 */
#include "platform/sdl/quiet_standard_error.h"

#include <fcntl.h>
#include <io.h>

namespace qm {

namespace {
constexpr int kStandardError = 2;
}  // namespace

QuietStandardError::QuietStandardError() : saved_(::_dup(kStandardError)) {
  const int null = ::_open("NUL", _O_WRONLY | _O_NOINHERIT);
  // Without a saved copy nothing is redirected, since it could not be undone.
  if (saved_ >= 0 && null >= 0) ::_dup2(null, kStandardError);
  if (null >= 0) ::_close(null);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ < 0) return;
  ::_dup2(saved_, kStandardError);
  ::_close(saved_);
}

}  // namespace qm
