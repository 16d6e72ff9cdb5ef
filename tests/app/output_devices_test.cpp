// Output paths that are no plain files (folders, sockets, devices, FIFOs):
// refused before the run, or written into and never replaced.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "app/output_paths_fixture.h"

namespace qm {

namespace test {

bool OutputPaths::isCharacterDevice(const std::string& path) const {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A device of the given minor number of the memory driver (3 null, 7 full):
// a copy in the work folder as root, so that a faulty program could only
// spoil the copy; the machine's own otherwise.
std::string OutputPaths::device(unsigned minor, const char* name) const {
  if (::geteuid() != 0) return std::string("/dev/") + name;
  EXPECT_EQ(::mknod(out(name).c_str(), S_IFCHR | 0666, ::makedev(1, minor)), 0) << std::strerror(errno);
  return out(name);
}

}  // namespace test

namespace {

namespace fs = std::filesystem;
using test::OutputPaths;

TEST_F(OutputPaths, ExistingPathThatIsNoFileIsRefusedBeforeTheRun) {
  fs::create_directory(work.real("folder"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, out("socket").c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const char* option : {"--dump-state", "--screenshot", "--record"}) {
    for (const char* target : {"folder", "socket"}) {
      SCOPED_TRACE(std::string(option) + " " + target);
      std::vector<std::string> args = {option, out(target)};
      if (std::string(option) != "--dump-state") args.insert(args.end(), {"--dump-state", out("d.json")});
      const test::ProgramResult r = run(args);
      EXPECT_EQ(r.exitCode, 2) << r.output;
      EXPECT_NE(r.output.find(out(target) + ": cannot write"), std::string::npos) << r.output;
      EXPECT_FALSE(fs::exists(work.real("d.json"))) << "the run started";
    }
  }
  EXPECT_TRUE(fs::is_directory(work.real("folder")));
  EXPECT_TRUE(fs::is_socket(work.real("socket")));
  ::close(sock);
}

TEST_F(OutputPaths, DeviceIsWrittenIntoAndStaysADevice) {
  const std::string null = device(3, "null"), full = device(7, "full");
  const test::ProgramResult ok = run({"--dump-state", null, "--screenshot", null, "--record", null});
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  const test::ProgramResult refused = run({"--dump-state", full});
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.output.find(std::strerror(ENOSPC)), std::string::npos) << refused.output;
  EXPECT_TRUE(isCharacterDevice(null));
  EXPECT_TRUE(isCharacterDevice(full));
}

TEST_F(OutputPaths, FifoGetsTheDump) {
  ASSERT_EQ(::mkfifo(out("pipe").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = test::readText(work.real("pipe")); });
  const test::ProgramResult r = run({"--dump-state", out("pipe")});
  reader.join();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(received.find("\"exit\":\"frames\""), std::string::npos) << received.substr(0, 200);
}

}  // namespace
}  // namespace qm
