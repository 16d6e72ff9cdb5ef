#include "files/game_files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

ErrorKind kindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const FatalError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no error";
  return ErrorKind::FileAccess;
}

TEST(GameFiles, ReadsWhateverTheLetterCase) {
  test::TempGameDir dir;
  dir.write("tiles/Charhd01.bsp", "portrait");
  GameFiles files(dir.path());
  std::vector<uint8_t> got = files.readAll("Tiles\\charhd01.bsp", 1 << 20);
  EXPECT_EQ(std::string(got.begin(), got.end()), "portrait");
  EXPECT_EQ(files.resolveExisting("TILES\\CHARHD01.BSP"), dir.path() / "tiles" / "Charhd01.bsp");
}

TEST(GameFiles, WriteReplacesExistingEntryOrCreatesTheNameAsGiven) {
  test::TempGameDir dir;
  dir.write("maps/RpgMap.dat", "old");
  GameFiles files(dir.path());
  const std::string text = "new";
  files.writeAtomically("maps\\rpgmap.dat", {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  EXPECT_EQ(dir.read("maps/RpgMap.dat"), std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_FALSE(fs::exists(dir.path() / "maps" / "rpgmap.dat"));
  files.writeAtomically("Maps\\Other.Dat", {});
  EXPECT_TRUE(fs::exists(dir.path() / "maps" / "Other.Dat"));
  // No temporary file is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "maps"), fs::directory_iterator()), 2);
}

TEST(GameFiles, MissingFileAndFolder) {
  test::TempGameDir dir;
  GameFiles files(dir.path());
  EXPECT_EQ(kindOf([&] { files.readAll("tiles\\title.bmp", 1 << 20); }), ErrorKind::FileNotFound);
  EXPECT_EQ(kindOf([&] { files.writeAtomically("nofolder\\x.dat", {}); }), ErrorKind::FileAccess);
  EXPECT_FALSE(files.exists("tiles\\title.bmp"));
  try {
    files.readAll("tiles\\title.bmp", 1 << 20);
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "file not found: tiles\\title.bmp");
  }
}

TEST(GameFiles, RefusesNamesThatLeaveTheFolder) {
  test::TempGameDir dir;
  dir.write("script/a.txt", "x");
  GameFiles files(dir.path());
  for (const char* name : {"", "\\etc\\passwd", "/etc/passwd", "script\\\\a.txt", "script\\", "..\\x", "script\\..\\..\\x",
                           "script/../../x", "c:\\x", "C:x", ".\\script\\a.txt", "script\\."}) {
    EXPECT_EQ(kindOf([&] { files.readAll(name, 1 << 20); }), ErrorKind::FileAccess) << name;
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
  const std::string up = "..\\" + outside.path().filename().string() + "/x";
  for (const std::string& name : {std::string("script/..\\..\\x"), std::string("script\\../sub\\a.txt"), up,
                                  std::string("script/\\sub/a.txt"), std::string("\\/script/sub/a.txt"),
                                  std::string("/\\script"), std::string("script\\sub/")}) {
    EXPECT_EQ(kindOf([&] { files.readAll(name, 1 << 20); }), ErrorKind::FileAccess) << name;
    EXPECT_EQ(kindOf([&] { files.writeAtomically(name, {}); }), ErrorKind::FileAccess) << name;
  }
  EXPECT_EQ(outside.read("x").size(), 6u);
}

TEST(GameFiles, RefusesLinksLeadingOutside) {
  test::TempGameDir dir, outside;
  outside.write("secret.txt", "secret");
  fs::create_directories(dir.path() / "script");
  fs::create_symlink(outside.path() / "secret.txt", dir.path() / "script" / "link.txt");
  fs::create_directory_symlink(outside.path(), dir.path() / "maps");
  GameFiles files(dir.path());
  EXPECT_EQ(kindOf([&] { files.readAll("script\\link.txt", 1 << 20); }), ErrorKind::FileAccess);
  EXPECT_EQ(kindOf([&] { files.readAll("maps\\secret.txt", 1 << 20); }), ErrorKind::FileAccess);
  EXPECT_EQ(kindOf([&] { files.writeAtomically("maps\\rpgmap.dat", {}); }), ErrorKind::FileAccess);
  EXPECT_FALSE(fs::exists(outside.path() / "rpgmap.dat"));
}

TEST(GameFiles, LinksInsideTheFolderAreFine) {
  test::TempGameDir dir;
  dir.write("tiles/real.bmp", "pic");
  fs::create_symlink(dir.path() / "tiles" / "real.bmp", dir.path() / "tiles" / "alias.bmp");
  GameFiles files(dir.path());
  EXPECT_EQ(files.readAll("tiles\\alias.bmp", 1 << 20).size(), 3u);
}

TEST(GameFiles, LinksAreCheckedWhateverTheLetterCaseOfTheirNames) {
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

TEST(GameFiles, AGameFolderGivenThroughALinkReadsItsFiles) {
  test::TempGameDir dir, other;
  dir.write("script/mainscr.txt", "rem");
  fs::create_directory_symlink(dir.path(), other.path() / "game");
  GameFiles files(other.path() / "game");
  EXPECT_EQ(files.readAll("script\\mainscr.txt", 1 << 20).size(), 3u);
  EXPECT_EQ(files.readAll("SCRIPT\\MainScr.txt", 1 << 20).size(), 3u);
}

TEST(GameFiles, ReadStartReadsOnlyTheStartAndTellsTheSize) {
  test::TempGameDir dir;
  dir.write("tiles/Pic.bmp", "BM and the rest");
  GameFiles files(dir.path());
  const GameFiles::FileStart start = files.readStart("tiles\\pic.bmp", 2, 1 << 20);
  EXPECT_EQ(std::string(start.bytes.begin(), start.bytes.end()), "BM");
  EXPECT_EQ(start.size, 15u);
  EXPECT_EQ(files.readStart("tiles\\pic.bmp", 100, 1 << 20).bytes.size(), 15u);
  // Refused as readAll refuses: above the limit, not a regular file, missing.
  EXPECT_EQ(kindOf([&] { files.readStart("tiles\\pic.bmp", 2, 14); }), ErrorKind::FileAccess);
  ASSERT_EQ(::mkfifo((dir.path() / "tiles" / "pipe.bmp").c_str(), 0600), 0);
  EXPECT_EQ(kindOf([&] { files.readStart("tiles\\pipe.bmp", 2, 1 << 20); }), ErrorKind::FileAccess);
  EXPECT_EQ(kindOf([&] { files.readStart("tiles\\none.bmp", 2, 1 << 20); }), ErrorKind::FileNotFound);
}

}  // namespace
}  // namespace qm
