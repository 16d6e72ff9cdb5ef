/*
 * Puts small files and links into a temporary game folder and asks GameFiles for them by names as
 * the game writes them, with either slash and in any letter case. A name has to be well formed,
 * must not lead out of the folder, and is then matched to an entry on disk. Tests put their files
 * down first, then build GameFiles on the folder, then read or write through it. Refusals are
 * compared by error kind: FileAccess for a name or target that is not allowed, FileNotFound for a
 * fitting name with nothing behind it.
 */
#include "files/game_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/fatal_error.h"
#include "files/game_file_errors.h"
#include "support/linux_only.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::kindOf;

TEST(GameFiles, ReadsWhateverTheLetterCase) {
  test::TempGameDir dir;
  dir.write("tiles/Charhd01.bsp", "portrait");
  GameFiles files(dir.path());
  std::vector<uint8_t> got = files.readAll("Tiles\\charhd01.bsp", 1 << 20);
  EXPECT_EQ(std::string(got.begin(), got.end()), "portrait");
  // The resolved path carries the spelling found on disk, not the one asked for, so it can be
  // opened on a system that tells letter cases apart.
  EXPECT_EQ(files.resolveExisting("TILES\\CHARHD01.BSP"), dir.path() / "tiles" / "Charhd01.bsp");
}

TEST(GameFiles, WriteReplacesExistingEntryOrCreatesTheNameAsGiven) {
  test::TempGameDir dir;
  dir.write("maps/RpgMap.dat", "old");
  GameFiles files(dir.path());
  const std::string text = "new";
  // The braces pair a pointer with a length, so text has to stay alive until the write returns.
  files.writeAtomically("maps\\rpgmap.dat", {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  EXPECT_EQ(dir.read("maps/RpgMap.dat"), std::vector<uint8_t>(text.begin(), text.end()));
  // The old entry under its own name, no second one beside it (by its names: Windows ignores the letter case).
  EXPECT_EQ(test::regularFilesBelow(dir.path() / "maps"), std::set<std::string>{"RpgMap.dat"});
  // The folder part is matched to the existing maps, while the new file keeps the spelling
  // Other.Dat. Empty content still makes a file.
  files.writeAtomically("Maps\\Other.Dat", {});
  EXPECT_TRUE(fs::exists(dir.path() / "maps" / "Other.Dat"));
  // No temporary file is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "maps"), fs::directory_iterator()), 2);
  EXPECT_EQ(test::regularFilesBelow(dir.path() / "maps"), (std::set<std::string>{"Other.Dat", "RpgMap.dat"}));
}

TEST(GameFiles, MissingFileAndFolder) {
  test::TempGameDir dir;
  GameFiles files(dir.path());
  EXPECT_EQ(kindOf([&] { files.readAll("tiles\\title.bmp", 1 << 20); }), ErrorKind::FileNotFound);
  // Writing does not create a missing folder: the target's folder has to be there, and its absence
  // is FileAccess, where reading from a missing folder gives FileNotFound.
  EXPECT_EQ(kindOf([&] { files.writeAtomically("nofolder\\x.dat", {}); }), ErrorKind::FileAccess);
  EXPECT_FALSE(files.exists("tiles\\title.bmp"));
  try {
    files.readAll("tiles\\title.bmp", 1 << 20);
  } catch (const FatalError& e) {
    // The message repeats the name as the caller wrote it, backslash included, not a path on disk.
    EXPECT_STREQ(e.what(), "file not found: tiles\\title.bmp");
  }
}

TEST(GameFiles, RefusesNamesThatLeaveTheFolder) {
  test::TempGameDir dir;
  dir.write("script/a.txt", "x");
  GameFiles files(dir.path());
  // The shapes refused are an empty name, a leading, doubled or closing separator, a "." or ".."
  // part, and a drive letter with or without a separator after it. script/a.txt exists, so
  // script\\a.txt with its doubled separator is refused for its shape and not for want of a file.
  for (const char* name : {"", "\\etc\\passwd", "/etc/passwd", "script\\\\a.txt", "script\\", "..\\x", "script\\..\\..\\x",
                           "script/../../x", "c:\\x", "C:x", ".\\script\\a.txt", "script\\."}) {
    EXPECT_EQ(kindOf([&] { files.readAll(name, 1 << 20); }), ErrorKind::FileAccess) << name;
    // Writing is held to the same rules as reading; a name refused by only one of them would still
    // give a way out.
    EXPECT_EQ(kindOf([&] { files.writeAtomically(name, {}); }), ErrorKind::FileAccess) << name;
  }
}

TEST(GameFiles, SlashAndBackslashMixesAreOneSeparator) {
  test::TempGameDir dir, outside;
  dir.write("script/sub/a.txt", "x");
  outside.write("x", "secret");
  GameFiles files(dir.path());
  EXPECT_EQ(files.readAll("SCRIPT/sub\\A.txt", 1 << 20).size(), 1u);
  EXPECT_EQ(files.readAll("script\\Sub/a.txt", 1 << 20).size(), 1u);
  // Climbs one level and comes down into the second temporary folder. Where both folders share a
  // parent, this names a real file, so a missing check would show as a successful read.
  const std::string up = "..\\" + outside.path().filename().string() + "/x";
  for (const std::string& name : {std::string("script/..\\..\\x"), std::string("script\\../sub\\a.txt"), up,
                                  std::string("script/\\sub/a.txt"), std::string("\\/script/sub/a.txt"),
                                  std::string("/\\script"), std::string("script\\sub/")}) {
    EXPECT_EQ(kindOf([&] { files.readAll(name, 1 << 20); }), ErrorKind::FileAccess) << name;
    EXPECT_EQ(kindOf([&] { files.writeAtomically(name, {}); }), ErrorKind::FileAccess) << name;
  }
  // The refused writes carried no bytes, so one that got through would have cut the 6 bytes of
  // "secret" to 0.
  EXPECT_EQ(outside.read("x").size(), 6u);
}

TEST(GameFiles, RefusesLinksLeadingOutside) {
  QM_LINUX_ONLY("links the test makes");
  test::TempGameDir dir, outside;
  outside.write("secret.txt", "secret");
  fs::create_directories(dir.path() / "script");
  fs::create_symlink(outside.path() / "secret.txt", dir.path() / "script" / "link.txt");
  // Here a folder on the way is the link and the last part of the name is ordinary, so checking
  // the last part alone would let it through.
  fs::create_directory_symlink(outside.path(), dir.path() / "maps");
  GameFiles files(dir.path());
  EXPECT_EQ(kindOf([&] { files.readAll("script\\link.txt", 1 << 20); }), ErrorKind::FileAccess);
  EXPECT_EQ(kindOf([&] { files.readAll("maps\\secret.txt", 1 << 20); }), ErrorKind::FileAccess);
  EXPECT_EQ(kindOf([&] { files.writeAtomically("maps\\rpgmap.dat", {}); }), ErrorKind::FileAccess);
  // The error kind alone does not tell whether a file was made before the refusal.
  EXPECT_FALSE(fs::exists(outside.path() / "rpgmap.dat"));
}

TEST(GameFiles, LinksInsideTheFolderAreFine) {
  QM_LINUX_ONLY("links the test makes");
  test::TempGameDir dir;
  dir.write("tiles/real.bmp", "pic");
  // The link holds an absolute path, yet it is accepted: what counts is where a link ends, not
  // that it is one or how its target is written.
  fs::create_symlink(dir.path() / "tiles" / "real.bmp", dir.path() / "tiles" / "alias.bmp");
  GameFiles files(dir.path());
  EXPECT_EQ(files.readAll("tiles\\alias.bmp", 1 << 20).size(), 3u);
}

// On a system that tells letter cases apart, script/link.txt itself names nothing here. The check
// has to look at the entry found by the caseless match, Script/Link.txt, or the link would be
// followed unseen.
TEST(GameFiles, LinksAreCheckedWhateverTheLetterCaseOfTheirNames) {
  QM_LINUX_ONLY("links the test makes");
  test::TempGameDir dir, outside;
  outside.write("secret.txt", "secret");
  fs::create_directories(dir.path() / "Script");
  fs::create_symlink(outside.path() / "secret.txt", dir.path() / "Script" / "Link.txt");
  fs::create_directory_symlink(outside.path(), dir.path() / "Maps");
  GameFiles files(dir.path());
  EXPECT_EQ(kindOf([&] { files.readAll("script\\link.txt", 1 << 20); }), ErrorKind::FileAccess);
  EXPECT_EQ(kindOf([&] { files.readAll("SCRIPT\\LINK.TXT", 1 << 20); }), ErrorKind::FileAccess);
  EXPECT_EQ(kindOf([&] { files.readAll("maps\\SECRET.txt", 1 << 20); }), ErrorKind::FileAccess);
}

TEST(GameFiles, AFolderIsNoFileToRead) {
  test::TempGameDir dir;
  dir.write("tiles/inner/pic.bmp", "pic");
  GameFiles files(dir.path());
  // Covers the exact spelling, another letter case and a folder directly below the root, since
  // these can take different ways through the lookup.
  for (const char* name : {"tiles\\inner", "TILES\\Inner", "tiles"}) {
    try {
      files.readAll(name, 1 << 20);
      ADD_FAILURE() << name << " was read";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::FileAccess) << name;
      EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
  }
  // A file where a folder is named is not found, as every other missing part.
  EXPECT_EQ(kindOf([&] { files.readAll("tiles\\inner\\pic.bmp\\more", 1 << 20); }), ErrorKind::FileNotFound);
}

// The root is itself a link, so files below it resolve to paths under dir and not under
// other/game. Comparing them with the unresolved root would make them look as if they lay outside.
TEST(GameFiles, AGameFolderGivenThroughALinkReadsItsFiles) {
  QM_LINUX_ONLY("links the test makes");
  test::TempGameDir dir, other;
  dir.write("script/mainscr.txt", "rem");
  fs::create_directory_symlink(dir.path(), other.path() / "game");
  GameFiles files(other.path() / "game");
  EXPECT_EQ(files.readAll("script\\mainscr.txt", 1 << 20).size(), 3u);
  EXPECT_EQ(files.readAll("SCRIPT\\MainScr.txt", 1 << 20).size(), 3u);
}
}  // namespace
}  // namespace qm
