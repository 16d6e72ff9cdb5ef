// The atomic writer and what is no regular file: FIFOs, sockets and devices
// are written straight into where a name was given on purpose, refused in a
// game folder, and never written together with other files.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "files/atomic_writer.h"
#include "files/written_files.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::contentOf;
using test::entriesIn;
using test::modeOf;
using test::put;

// Makes a character device with major number 1, which on Linux holds the memory devices. mknod
// needs privileges for this, so the caller checks for root first. A failed ASSERT leaves only this
// helper, not the test that called it.
void makeDevice(const fs::path& p, unsigned minor) {
  ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, minor)), 0) << std::strerror(errno);
}

TEST(AtomicWriter, WhatEachKindOfPathGets) {
  test::TempGameDir dir;
  const fs::path d = dir.path();
  put(d / "plain", "x");
  fs::create_directory(d / "folder");
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_symlink(d / "plain", d / "link");
  // The link's target is never created, which sets this case apart from "link", which leads to a
  // regular file.
  fs::create_symlink(d / "nothing", d / "dangling");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (d / "socket").string();
  // sun_path is a short fixed array, so the length is checked before strcpy; strictly less leaves
  // room for the closing NUL.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // Binding is what creates the socket's entry in the folder.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // One path with the answer expected in each mode; an empty string means that the path can be
  // written.
  struct Case {
    fs::path path;
    std::string asNamed;  // SpecialTargets::WriteInto
    std::string inGame;   // SpecialTargets::Refuse
  };
  // The two modes differ for only two of these: the FIFO is accepted only where it was named on
  // purpose, and the dangling link only under Refuse.
  const Case cases[] = {
      {d / "new", "", ""},
      {d / "plain", "", ""},
      {d / "link", "", ""},
      {d / "fifo", "", "not a regular file (a FIFO)"},
      {d / "folder", "is a folder", "is a folder"},
      {d / "socket", "not a regular file (a socket)", "not a regular file (a socket)"},
      {d / "dangling", "link to a missing file (" + std::string(std::strerror(ENOENT)) + ")", ""},
      {d / "no-folder" / "x", "folder " + (d / "no-folder").string() + ": " + std::strerror(ENOENT),
       "folder " + (d / "no-folder").string() + ": " + std::strerror(ENOENT)},
      {fs::path(), "empty file name", "empty file name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outputProblem(c.path, SpecialTargets::WriteInto), c.asNamed) << c.path;
    EXPECT_EQ(outputProblem(c.path, SpecialTargets::Refuse), c.inGame) << c.path;
  }
  ::close(sock);
}

TEST(AtomicWriter, RefusedTargetsStayWhatTheyWere) {
  test::TempGameDir dir;
  fs::create_directory(dir.path() / "folder");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  for (const char* name : {"folder", "fifo"}) {
    const fs::path p = dir.path() / name;
    // The mode holds the file type as well as the permissions, so comparing it shows that the
    // folder is still a folder and the FIFO still a FIFO.
    const mode_t before = modeOf(p);
    EXPECT_THROW(writeFileAtomically(p, bytesOf("x"), SpecialTargets::Refuse), WriteError) << name;
    EXPECT_EQ(modeOf(p), before) << name;
  }
  EXPECT_EQ(entriesIn(dir.path()), 2u);
}

TEST(AtomicWriter, FifoNamedOnPurposeIsWrittenStraightInto) {
  test::TempGameDir dir;
  const fs::path fifo = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing waits until someone opens it for reading, so the reader needs a
  // thread of its own, started before the write.
  std::thread reader([&] { received = contentOf(fifo); });
  writeFileAtomically(fifo, bytesOf("through the pipe"), SpecialTargets::WriteInto);
  // The text may be looked at only after the join, since until then the other thread may still be
  // writing to it.
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
  // One entry means that the pipe was neither replaced nor given a temporary file beside it.
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicWriter, CharacterDeviceIsWrittenIntoAndStaysADevice) {
  test::TempGameDir dir;
  fs::path null = "/dev/null", full = "/dev/full";
  // Only root can create device nodes; other users write to the system's own devices.
  if (::geteuid() == 0) {
    // Copies of the devices, so that a faulty writer could only spoil these.
    null = dir.path() / "null";
    full = dir.path() / "full";
    makeDevice(null, 3);
    makeDevice(full, 7);
  }
  writeFileAtomically(null, bytesOf("gone"), SpecialTargets::WriteInto);
  try {
    // On Linux every write to this device fails with ENOSPC, which gives a full disk without
    // filling one.
    writeFileAtomically(full, bytesOf("no room"), SpecialTargets::WriteInto);
    ADD_FAILURE() << "writing into the full device succeeded";
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), std::strerror(ENOSPC));
  }
  // Replacing the target by a rename would have left a regular file here.
  EXPECT_TRUE(S_ISCHR(modeOf(null)));
  EXPECT_TRUE(S_ISCHR(modeOf(full)));
}

TEST(AtomicWriter, AStreamIsNotWrittenTogetherWithFiles) {
  test::TempGameDir dir;
  put(dir.path() / "picture", "old picture");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  // WriteInto accepts a FIFO by itself, so the refusal below comes from combining it with another
  // file.
  StagedWrites writes(SpecialTargets::WriteInto);
  writes.add(dir.path() / "pipe", bytesOf("map"));
  writes.add(dir.path() / "picture", bytesOf("new picture"));
  try {
    // The refusal has to come before any target is opened or renamed: the test has no reader, and
    // the picture must keep its old content.
    writes.commit();  // with no reader, opening the FIFO would block
    ADD_FAILURE() << "committed";
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), "a FIFO or device is not written together with other files");
    // The error names the pipe, not the picture, so the user learns which of the outputs is the
    // obstacle.
    EXPECT_EQ(e.target(), dir.path() / "pipe");
  }
  EXPECT_EQ(contentOf(dir.path() / "picture"), "old picture");
  EXPECT_EQ(entriesIn(dir.path()), 2u) << "a temporary file was left behind";
}

}  // namespace
}  // namespace qm
