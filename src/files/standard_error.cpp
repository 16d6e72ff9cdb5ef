#include "files/standard_error.h"

#include <unistd.h>

#include <iostream>
#include <streambuf>

namespace qm {

namespace {

StreamWrite lost;

// Unbuffered: each piece goes out as std::cerr hands it over.
class StandardErrorBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const StreamWrite result = writeToStandardError({reinterpret_cast<const uint8_t*>(s), static_cast<size_t>(n)});
    return result.ok() ? n : 0;
  }
};

}  // namespace

StreamWrite writeToStandardError(std::span<const uint8_t> bytes) {
  if (!lost.ok()) return lost;
  static const bool blocking = mayBlock(STDERR_FILENO);
  const StreamWrite result = writeToStream(STDERR_FILENO, bytes, blocking);
  if (!result.ok()) lost = result;
  return result;
}

void boundStandardError() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Never destroyed: std::cerr is flushed after every static object is gone.
  std::cerr.rdbuf(new StandardErrorBuffer);
}

}  // namespace qm
