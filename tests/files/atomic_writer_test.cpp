// The writer behind every file the programs write: what it replaces, what it
// refuses, what it leaves behind.
#include "files/atomic_writer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/disk_faults.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }

size_t entriesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The id of a process that has ended.
pid_t endedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

std::string temporaryName(std::string_view target, pid_t pid, std::string_view hex = "0123456789abcdef") {
  return "." + std::string(target) + ".qmtmp-" + std::to_string(pid) + "-" + std::string(hex);
}

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

void makeDevice(const fs::path& p, unsigned minor) {
  ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, minor)), 0) << std::strerror(errno);
}

TEST(AtomicWriter, CreatesAndReplacesLeavingNoTemporary) {
  test::TempGameDir dir;
  const fs::path target = dir.path() / "out.json";
  writeFileAtomically(target, bytesOf("first"), SpecialTargets::WriteInto);
  writeFileAtomically(target, bytesOf("second"), SpecialTargets::WriteInto);
  EXPECT_EQ(contentOf(target), "second");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicWriter, WhatEachKindOfPathGets) {
  test::TempGameDir dir;
  const fs::path d = dir.path();
  put(d / "plain", "x");
  fs::create_directory(d / "folder");
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_symlink(d / "plain", d / "link");
  fs::create_symlink(d / "nothing", d / "dangling");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (d / "socket").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    fs::path path;
    std::string asNamed;  // SpecialTargets::WriteInto
    std::string inGame;   // SpecialTargets::Refuse
  };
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
  std::thread reader([&] { received = contentOf(fifo); });
  writeFileAtomically(fifo, bytesOf("through the pipe"), SpecialTargets::WriteInto);
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicWriter, CharacterDeviceIsWrittenIntoAndStaysADevice) {
  test::TempGameDir dir;
  fs::path null = "/dev/null", full = "/dev/full";
  if (::geteuid() == 0) {
    // Copies of the devices, so that a faulty writer could only spoil these.
    null = dir.path() / "null";
    full = dir.path() / "full";
    makeDevice(null, 3);
    makeDevice(full, 7);
  }
  writeFileAtomically(null, bytesOf("gone"), SpecialTargets::WriteInto);
  try {
    writeFileAtomically(full, bytesOf("no room"), SpecialTargets::WriteInto);
    ADD_FAILURE() << "writing into the full device succeeded";
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), std::strerror(ENOSPC));
  }
  EXPECT_TRUE(S_ISCHR(modeOf(null)));
  EXPECT_TRUE(S_ISCHR(modeOf(full)));
}

TEST(AtomicWriter, LinkNamedOnPurposeKeepsTheLinkAndReplacesItsFile) {
  test::TempGameDir dir;
  put(dir.path() / "real.json", "old");
  fs::create_symlink("real.json", dir.path() / "alias.json");
  writeFileAtomically(dir.path() / "alias.json", bytesOf("new"), SpecialTargets::WriteInto);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "alias.json"));
  EXPECT_EQ(contentOf(dir.path() / "real.json"), "new");
}

TEST(AtomicWriter, LinkInAGameFolderIsReplacedNeverFollowed) {
  test::TempGameDir dir, outside;
  put(outside.path() / "victim", "untouched");
  fs::create_symlink(outside.path() / "victim", dir.path() / "map");
  writeFileAtomically(dir.path() / "map", bytesOf("new"), SpecialTargets::Refuse);
  EXPECT_FALSE(fs::is_symlink(dir.path() / "map"));
  EXPECT_EQ(contentOf(dir.path() / "map"), "new");
  EXPECT_EQ(contentOf(outside.path() / "victim"), "untouched");
}

TEST(AtomicWriter, ReplacementKeepsModeAndOwner) {
  test::TempGameDir dir;
  const fs::path target = dir.path() / "map";
  put(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  }
  writeFileAtomically(target, bytesOf("new"), SpecialTargets::Refuse);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
  }
  EXPECT_EQ(contentOf(target), "new");
}

TEST(AtomicWriter, WriteProtectedFileIsRefusedEvenForRoot) {
  test::TempGameDir dir;
  const fs::path target = dir.path() / "map";
  put(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  for (SpecialTargets special : {SpecialTargets::Refuse, SpecialTargets::WriteInto})
    EXPECT_THROW(writeFileAtomically(target, bytesOf("new"), special), WriteError);
  EXPECT_EQ(contentOf(target), "old");
  EXPECT_EQ(modeOf(target) & 07777, 0444u);
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicWriter, TemporariesOfEndedProcessesAreRemovedUnfollowed) {
  test::TempGameDir dir, outside;
  put(outside.path() / "victim", "untouched");
  const pid_t ended = endedProcess();
  const fs::path staleFile = dir.path() / temporaryName("map", ended);
  put(staleFile, "half a map");
  const fs::path plantedLink = dir.path() / temporaryName("map", ended, "fedcba9876543210");
  fs::create_symlink(outside.path() / "victim", plantedLink);
  // A process that still runs may be writing the same file right now.
  const fs::path live = dir.path() / temporaryName("map", ::getppid());
  put(live, "being written");
  // No process has an id this large.
  const fs::path impossible = dir.path() / ".map.qmtmp-99999999999999999999999-0123456789abcdef";
  put(impossible, "from nowhere");
  const fs::path otherFile = dir.path() / temporaryName("other", ended);
  put(otherFile, "another file's");

  writeFileAtomically(dir.path() / "map", bytesOf("whole map"), SpecialTargets::Refuse);
  EXPECT_FALSE(fs::exists(fs::symlink_status(staleFile)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(plantedLink)));
  EXPECT_FALSE(fs::exists(impossible));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(otherFile));
  EXPECT_EQ(contentOf(outside.path() / "victim"), "untouched");
  EXPECT_EQ(contentOf(dir.path() / "map"), "whole map");
}

TEST(AtomicWriter, TellsItsTemporariesFromOtherNames) {
  for (const char* name : {".map.qmtmp-12-0123456789abcdef", ".MAP.QMTMP-12-0123456789ABCDEF"})
    EXPECT_TRUE(isWriterTemporary(name)) << name;
  for (const char* name : {"map", "map.qmtmp-12-0123456789abcdef", ".map.qmtmp--0123456789abcdef",
                           ".map.qmtmp-12-0123456789abcde", ".map.qmtmp-1x-0123456789abcdef",
                           ".map.qmtmp-12-0123456789abcdeg", ".map.tmp-12"})
    EXPECT_FALSE(isWriterTemporary(name)) << name;
}

TEST(AtomicWriter, StagedFilesAppearTogetherOrNotAtAll) {
  test::TempGameDir dir;
  put(dir.path() / "a", "old a");
  put(dir.path() / "b", "old b");
  {
    StagedWrites writes(SpecialTargets::Refuse);
    writes.add(dir.path() / "a", bytesOf("new a"));
    EXPECT_EQ(contentOf(dir.path() / "a"), "old a") << "a file appeared before the others were written";
    fs::create_directory(dir.path() / "c");
    EXPECT_THROW(writes.add(dir.path() / "c", bytesOf("new c")), WriteError);
  }
  EXPECT_EQ(contentOf(dir.path() / "a"), "old a");
  EXPECT_EQ(entriesIn(dir.path()), 3u) << "a temporary file was left behind";

  test::ScopedWriteCalls failing(test::renameFailing(EXDEV));
  StagedWrites writes(SpecialTargets::Refuse);
  writes.add(dir.path() / "a", bytesOf("new a"));
  writes.add(dir.path() / "b", bytesOf("new b"));
  EXPECT_THROW(writes.commit(), WriteError);
  EXPECT_EQ(contentOf(dir.path() / "a"), "old a");
  EXPECT_EQ(contentOf(dir.path() / "b"), "old b");
  EXPECT_EQ(entriesIn(dir.path()), 3u) << "a temporary file was left behind";
}

TEST(AtomicWriter, StagedFilesStayOldWhicheverRenameFails) {
  // Where the file system has no second names, the old files are moved aside instead.
  for (const bool links : {true, false}) {
    size_t failures = 0;
    for (size_t k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << (links ? "links" : "no links") << ", rename " << k << " fails");
      test::TempGameDir dir;
      put(dir.path() / "a", "old a");
      put(dir.path() / "b", "old b");
      const WriteCalls calls = test::renameFailingAt(k, EIO);
      test::ScopedWriteCalls failing(links ? calls : test::withoutLinks(calls));
      StagedWrites writes(SpecialTargets::Refuse);
      writes.add(dir.path() / "a", bytesOf("new a"));
      writes.add(dir.path() / "new", bytesOf("new file"));
      writes.add(dir.path() / "b", bytesOf("new b"));
      try {
        writes.commit();
      } catch (const WriteError& e) {
        ++failures;
        EXPECT_EQ(std::string(e.what()), std::strerror(EIO));
        EXPECT_EQ(contentOf(dir.path() / "a"), "old a");
        EXPECT_EQ(contentOf(dir.path() / "b"), "old b");
        EXPECT_FALSE(fs::exists(dir.path() / "new")) << "a file that was not there stays away";
        EXPECT_EQ(entriesIn(dir.path()), 2u) << "a temporary file was left behind";
        continue;
      }
      EXPECT_EQ(contentOf(dir.path() / "a"), "new a");
      EXPECT_EQ(contentOf(dir.path() / "new"), "new file");
      EXPECT_EQ(contentOf(dir.path() / "b"), "new b");
      EXPECT_EQ(entriesIn(dir.path()), 3u) << "a temporary file was left behind";
      break;
    }
    EXPECT_EQ(failures, links ? 3u : 6u) << "renames of a commit: three in, and without links three aside";
  }
}

TEST(AtomicWriter, AStreamIsNotWrittenTogetherWithFiles) {
  test::TempGameDir dir;
  put(dir.path() / "picture", "old picture");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  StagedWrites writes(SpecialTargets::WriteInto);
  writes.add(dir.path() / "pipe", bytesOf("map"));
  writes.add(dir.path() / "picture", bytesOf("new picture"));
  try {
    writes.commit();  // with no reader, opening the FIFO would block
    ADD_FAILURE() << "committed";
  } catch (const WriteError& e) {
    EXPECT_EQ(std::string(e.what()), "a FIFO or device is not written together with other files");
    EXPECT_EQ(e.target(), dir.path() / "pipe");
  }
  EXPECT_EQ(contentOf(dir.path() / "picture"), "old picture");
  EXPECT_EQ(entriesIn(dir.path()), 2u) << "a temporary file was left behind";
}

TEST(AtomicWriter, StaleTemporariesAreLookedForAtTheFirstWriteOfATargetOnly) {
  test::TempGameDir dir;
  const pid_t ended = endedProcess();
  const fs::path before = dir.path() / temporaryName("rec", ended);
  put(before, "left by a killed run");
  writeFileAtomically(dir.path() / "rec", bytesOf("1"), SpecialTargets::WriteInto);
  EXPECT_FALSE(fs::exists(before)) << "cleaned at the first write";
  const fs::path later = dir.path() / temporaryName("rec", ended, "fedcba9876543210");
  put(later, "appeared since");
  writeFileAtomically(dir.path() / "rec", bytesOf("2"), SpecialTargets::WriteInto);
  EXPECT_TRUE(fs::exists(later)) << "the folder was looked through again";
  const fs::path other = dir.path() / temporaryName("dump", ended);
  put(other, "another target's");
  writeFileAtomically(dir.path() / "dump", bytesOf("3"), SpecialTargets::WriteInto);
  EXPECT_FALSE(fs::exists(other)) << "another target has its own first write";
}

}  // namespace
}  // namespace qm
