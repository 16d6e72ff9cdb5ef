// What the files layer does on Windows where the Linux build's tests use
// what only Linux has: device names, files another program holds open,
// wide-character names, binary mode, file identities.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/fatal_error.h"
#include "files/atomic_writer.h"
#include "files/file_identity.h"
#include "files/game_files.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// A view, not a copy: the text must outlive the span. A temporary made from a literal lasts until
// the end of the full expression, long enough for the calls below.
std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string fileText(const fs::path& path) {
  const std::vector<uint8_t> bytes = GameFiles(path.parent_path()).readAll(path.filename().string(), 1 << 20);
  return {bytes.begin(), bytes.end()};
}

// Gives the reason a write was refused, or an empty string when it went through. Other exceptions
// pass on and fail the test.
std::string writeProblem(const fs::path& path, const std::string& text) {
  try {
    writeFileAtomically(path, bytesOf(text), SpecialTargets::Refuse);
  } catch (const WriteError& e) {
    return e.what();
  }
  return {};
}

// Another program's handle on `path` that shares neither writing nor renaming.
HANDLE holdOpen(const fs::path& path) {
  return ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(WindowsFiles, DeviceNamesAndNamesTheSystemWouldChangeAreRefusedAsHostile) {
  test::TempGameDir dir;
  dir.write("script/mainscr.txt", "rem\r\n");
  GameFiles files(dir.path());
  // Windows takes names such as nul for devices, even in a folder or with an extension, and drops
  // dots and spaces at a name's end, so "mainscr.txt." would open mainscr.txt.
  for (const char* name : {"nul", "CON", "aux.txt", "script\\com1.txt", "script\\lpt9", "conin$", "prn .txt",
                           "script\\mainscr.txt.", "script\\mainscr.txt ", "script.\\mainscr.txt"}) {
    SCOPED_TRACE(name);
    try {
      files.readAll(name, 100);
      ADD_FAILURE() << "read";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::FileAccess);
    }
    EXPECT_THROW(files.writeAtomically(name, bytesOf("x")), FatalError);
  }
  // Had one of the altered names been written through, the script would now hold "x".
  EXPECT_EQ(dir.read("script/mainscr.txt"), std::vector<uint8_t>({'r', 'e', 'm', '\r', '\n'}));
  // Names that only look alike stay allowed.
  dir.write("script/console.txt", "ok");
  EXPECT_EQ(files.readAll("script\\console.txt", 100).size(), 2u);
}

TEST(WindowsFiles, ATargetHeldOpenIsRetriedBrieflyThenRefusedWithTheOldFileWhole) {
  test::TempGameDir dir;
  const fs::path target = dir.path() / "save.dat";
  dir.write("save.dat", "old");
  HANDLE held = holdOpen(target);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(writeProblem(target, "new"), "held open by another program");
  // The handle shares reading, so the old bytes can be checked while it is still open.
  EXPECT_EQ(fileText(target), "old");
  // Let go of within the retries, the write goes through.
  std::thread later([held] {
    // Long enough that the write below should meet the held file first, short enough to fall
    // within its retries.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::CloseHandle(held);
  });
  EXPECT_EQ(writeProblem(target, "new"), "");
  later.join();
  EXPECT_EQ(fileText(target), "new");
  // Neither the refused write nor the successful one may leave a temporary file beside the target.
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"save.dat"});
}

TEST(WindowsFiles, AFolderAsTargetIsRefusedAndKept) {
  test::TempGameDir dir;
  // The folder stands at the target's own name, not just above it.
  fs::create_directories(dir.path() / "maps" / "rpgmap.dat");
  EXPECT_EQ(writeProblem(dir.path() / "maps" / "rpgmap.dat", "map"), "is a folder");
  EXPECT_TRUE(fs::is_directory(dir.path() / "maps" / "rpgmap.dat"));
  EXPECT_THROW(GameFiles(dir.path()).readAll("maps\\rpgmap.dat", 100), FatalError);
}

TEST(WindowsFiles, NamesAreUtf8ThroughTheWideCallsAndTheRealLetterCaseIsFound) {
  test::TempGameDir dir;
  const std::string name = "Caf\xc3\xa9 \xe2\x82\xac.txt";
  // Goes through u8string because a path made from a plain char string is read in the system's
  // code page on Windows, which would garble the accented letter and the euro sign.
  std::ofstream(dir.path() / fs::path(std::u8string(name.begin(), name.end())), std::ios::binary) << "bytes";
  GameFiles files(dir.path());
  EXPECT_EQ(files.readAll("caf\xc3\xa9 \xe2\x82\xac.txt", 100).size(), 5u);
  // Asked for in other letter case, the file must come back under the name it has on disk.
  const std::u8string found = files.resolveExisting("CAF\xc3\xa9 \xe2\x82\xac.TXT").filename().u8string();
  EXPECT_EQ(std::string(found.begin(), found.end()), name);
  files.writeAtomically("caf\xc3\xa9 \xe2\x82\xac.txt", bytesOf("new"));
  // Still one file: writing under the lower-case name replaced the existing one and left nothing
  // beside it.
  EXPECT_EQ(test::regularFilesBelow(dir.path()).size(), 1u);
}

TEST(WindowsFiles, BytesGoOutAndComeBackAsTheyAreAndARecordingGrowsAfterItsRename) {
  test::TempGameDir dir;
  const fs::path file = dir.path() / "rec.txt";
  AppendedFile recording(file, bytesOf("a\nb"));
  recording.append(bytesOf("\r\nc\n"));
  // Three bytes and then four. Text mode would turn each \n into \r\n and make the file longer.
  EXPECT_EQ(recording.size(), 7u);
  EXPECT_EQ(fileText(file), "a\nb\r\nc\n");
}

TEST(WindowsFiles, TheIdentityTellsAReplacedFileFromTheOldOne) {
  test::TempGameDir dir;
  const fs::path file = dir.path() / "a.txt";
  dir.write("a.txt", "one");
  const std::optional<FileIdentity> before = fileIdentity(file);
  ASSERT_TRUE(before);
  EXPECT_NE(before->inode, 0u);
  EXPECT_EQ(before->size, 3);
  EXPECT_EQ(fileIdentity(file), before);
  // The new text is also three bytes long, so the size cannot tell the two files apart and the
  // inode has to.
  writeFileAtomically(file, bytesOf("two"), SpecialTargets::Refuse);
  const std::optional<FileIdentity> after = fileIdentity(file);
  ASSERT_TRUE(after);
  EXPECT_NE(after->inode, before->inode);
  // Neither a folder nor a missing file has an identity; both give an empty optional.
  EXPECT_FALSE(fileIdentity(dir.path()));
  EXPECT_FALSE(fileIdentity(dir.path() / "none.txt"));
}

}  // namespace
}  // namespace qm
