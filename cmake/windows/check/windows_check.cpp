// Each library of the Windows build does its job in a program linked the way
// the engine's are, and the file calls behave as the Windows port expects.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <pugixml.hpp>
#include <zlib.h>
#include <zstd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

namespace {

// The SDL_MAJOR_VERSION and SDL_MINOR_VERSION macros come from the headers at compile time, while
// SDL_GetVersion asks the library actually linked, so a mismatched pair fails here. The patch
// level is left free.
TEST(WindowsLibraries, SdlStartsWithoutAWindow) {
  SDL_version linked;
  SDL_GetVersion(&linked);
  EXPECT_EQ(linked.major, SDL_MAJOR_VERSION);
  EXPECT_EQ(linked.minor, SDL_MINOR_VERSION);
  // Only timer and events are started; the video subsystem, which would need a display, stays out.
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  const Uint64 start = SDL_GetPerformanceCounter();
  SDL_Delay(2);
  EXPECT_GT(SDL_GetPerformanceCounter(), start);
  SDL_Quit();
}

TEST(WindowsLibraries, PngRoundTripInMemory) {
  const std::array<std::uint8_t, 12> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = 2;
  out.height = 2;
  out.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer this call only stores the needed byte count in size; the second call
  // encodes into a vector of that length. A row stride of 0 means tightly packed rows, here 2
  // pixels x 3 bytes = 6.
  ASSERT_TRUE(png_image_write_to_memory(&out, nullptr, &size, 0, rgb.data(), 0, nullptr));
  std::vector<std::uint8_t> file(size);
  ASSERT_TRUE(png_image_write_to_memory(&out, file.data(), &size, 0, rgb.data(), 0, nullptr));

  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&in, file.data(), size));
  // Set after the header is read, because begin_read fills in the format from the file. RGB makes
  // the output 2 x 2 x 3 = 12 bytes, exactly what back holds.
  in.format = PNG_FORMAT_RGB;
  std::array<std::uint8_t, 12> back{};
  ASSERT_TRUE(png_image_finish_read(&in, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, rgb);
}

TEST(WindowsLibraries, ZlibAndZstdRoundTrip) {
  const std::string text(1000, 'q');
  std::vector<Bytef> packed(compressBound(text.size()));
  // Capacity on entry, real compressed length on return; uncompress below must get that length,
  // not the size of the vector.
  uLongf packedSize = packed.size();
  ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
  std::string unpacked(text.size(), '\0');
  uLongf unpackedSize = unpacked.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize, packed.data(), packedSize), Z_OK);
  EXPECT_EQ(unpacked, text);

  std::vector<char> frame(ZSTD_compressBound(text.size()));
  const size_t frameSize = ZSTD_compress(frame.data(), frame.size(), text.data(), text.size(), 3);
  // ZSTD_compress returns either a length or an error code in the same value, so it is tested
  // before it serves as a length.
  ASSERT_FALSE(ZSTD_isError(frameSize));
  std::string restored(text.size(), '\0');
  EXPECT_EQ(ZSTD_decompress(restored.data(), restored.size(), frame.data(), frameSize), text.size());
  EXPECT_EQ(restored, text);
}

TEST(WindowsLibraries, XmlJsonAndCommandLine) {
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_string("<map width=\"100\"/>"));
  EXPECT_EQ(xml.child("map").attribute("width").as_int(), 100);
  EXPECT_EQ(nlohmann::json::parse(R"({"height": 100})")["height"], 100);
  CLI::App app;
  int frames = 0;
  app.add_option("--frames", frames);
  const char* argv[] = {"windows_check", "--frames", "7"};
  // The count includes the program name at argv[0], which is not parsed as an option.
  app.parse(3, argv);
  EXPECT_EQ(frames, 7);
}

TEST(WindowsLibraries, PosixThreadsForStdThread) {
  int seen = 0;
  std::thread worker([&] { seen = 1; });
  // join makes the worker's write visible here, so a plain int is enough.
  worker.join();
  EXPECT_EQ(seen, 1);
}

// A file written in binary mode keeps its bytes; the engine's files must all
// be opened so, since text mode turns "\n" into "\r\n" here.
TEST(WindowsLibraries, BinaryAndTextModes) {
  const auto dir = std::filesystem::temp_directory_path() / "quillmarsh-windows-check";
  std::filesystem::create_directories(dir);
  const auto binary = dir / "binary.txt";
  const auto text = dir / "text.txt";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // file_size asks.
  std::ofstream(binary, std::ios::binary) << "a\nb";
  std::ofstream(text) << "a\nb";
  EXPECT_EQ(std::filesystem::file_size(binary), 3u);
  EXPECT_EQ(std::filesystem::file_size(text), 4u);
  std::filesystem::remove_all(dir);
}

}  // namespace
