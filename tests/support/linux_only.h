#pragma once
// A test of what only the Linux build can show: programs of the machine run
// through its shell (ImageMagick, Pillow, netpbm, sh), links the test makes,
// names Windows cannot hold, /dev/stdout, the XDG folders. The Windows build
// skips it with the reason; tests/windows/files_test.cpp has what
// Windows does instead.
#include <gtest/gtest.h>

#ifdef _WIN32
#define QM_LINUX_ONLY(why) GTEST_SKIP() << "needs Linux: " << why
#else
#define QM_LINUX_ONLY(why) static_cast<void>(0)
#endif
