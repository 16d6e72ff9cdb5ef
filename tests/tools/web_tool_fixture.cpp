#include "tools/web_tool_fixture.h"

#include <zlib.h>

namespace qm::test {

namespace fs = std::filesystem;

namespace {

std::string inflated(const std::string& packed) {
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int result = Z_OK;
  // Anything but Z_OK ends the loop: Z_STREAM_END for a whole stream, Z_BUF_ERROR once a cut-off
  // one has no more input to give.
  while (result == Z_OK) {
    char piece[1 << 16];
    z.next_out = reinterpret_cast<Bytef*>(piece);
    z.avail_out = sizeof piece;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(piece, sizeof piece - z.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END) << "game.pack is no whole zlib stream";
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream";
  inflateEnd(&z);
  return out;
}

}  // namespace

std::map<std::string, std::string> unpack(const std::string& packed) {
  const std::string pack = inflated(packed);
  std::map<std::string, std::string> files;
  EXPECT_EQ(pack.substr(0, 8), "QMPACK1\n");
  size_t at = 8;
  auto little = [&](int bytes) {
    uint64_t v = 0;
    // Lowest byte first: 2c 01 gives 0x2c + 0x100 = 300. Reading past the end throws from at()
    // instead of yielding garbage.
    for (int i = 0; i < bytes; ++i) v |= uint64_t{static_cast<uint8_t>(pack.at(at++))} << (8 * i);
    return v;
  };
  const uint64_t count = little(4);
  for (uint64_t i = 0; i < count; ++i) {
    const size_t nameLength = little(2);
    const std::string name = pack.substr(at, nameLength);
    at += nameLength;
    const size_t size = little(4);
    files[name] = pack.substr(at, size);
    at += size;
  }
  EXPECT_EQ(at, pack.size());
  return files;
}

void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  writeText(path, text);
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

WebTool::WebTool() {
  game = dir.real("My Game");
  engine = dir.real("engine");
  out = dir.real("out");
  fs::create_directories(game / "Script");
  fs::create_directories(engine);
  writeText(game / "Script" / "MainScr.txt", "rem hello\r\n");
  // The length is given because the literal holds a zero byte, where a plain C string would stop.
  writeText(game / "top.bmp", std::string("BM\0\x01", 4));
  writeEngine("engine file ");
}

void WebTool::writeEngine(const std::string& word) {
  // The word leads the text, so a second call with another word makes these files differ from
  // those already published.
  for (const std::string& f : kCopied) writeText(engine / f, word + f);
  writeText(engine / "favicon.png", kPng + "the engine's icon");
  writeText(engine / "index.html",
            "<meta name=\"generator\" content=\"quillmarsh-web\"><title>@TITLE@</title>"
            "<meta name=\"description\" content=\"@DESCRIPTION@\"><h1>@TITLE@</h1>");
  writeText(engine / "game_package.js", word + "limit @LARGEST_PACKAGE@;");
}

ProgramResult WebTool::publish(std::vector<std::string> extra) {
  std::vector<std::string> args = {game.string(), out.string(), "--engine", engine.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return runProgramToEnd(args, "tools/web/quillmarsh-web", std::chrono::seconds(20));
}

}  // namespace qm::test
