/*
 * Runs picture programs through the shell and hands back the bytes they leave behind. A caller can
 * write a source picture with writePpm and give writtenBy a command, which pillow can compose.
 * decodedByImageMagick takes the same route with a raw output file and regroups its bytes into
 * pixels.
 */
#include "support/picture_writers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qm::test {

namespace {

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Searching resumes past the inserted text, so a `to` that contains `from` cannot loop forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::vector<uint8_t> bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void writePpm(const std::filesystem::path& file, int width, int height, const std::vector<Rgb8>& pixels) {
  std::ofstream ppm(file, std::ios::binary);
  ppm << "P6\n" << width << " " << height << "\n255\n";
  for (const Rgb8& p : pixels) ppm.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
}

std::vector<uint8_t> writtenBy(const std::string& command, const std::filesystem::path& in,
                               const std::filesystem::path& out) {
  // A leftover from an earlier run would otherwise pass the exists check below.
  std::filesystem::remove(out);
  const std::filesystem::path log = out.string() + ".log";
  const std::string line = replaced(replaced(command, "{in}", quoted(in)), "{out}", quoted(out));
  // The parentheses group the command, so the log catches the errors of a whole pipeline and not
  // just its last program.
  const std::string run = "( " + line + " ) 2> " + quoted(log);
  const bool written = std::system(run.c_str()) == 0 && std::filesystem::exists(out);
  const std::vector<uint8_t> said = bytesOf(log);
  std::filesystem::remove(log);
  if (!written) {
    ADD_FAILURE() << "the picture writer failed (is it installed? make deps-test installs it): " << line << "\n"
                  << std::string(said.begin(), said.end());
    return {};
  }
  return bytesOf(out);
}

// The lines sit inside shell single quotes, so their own strings need double quotes; sys.argv[1]
// is the input and sys.argv[2] the output.
std::string pillow(const std::string& pythonLines) {
  return "/usr/bin/python3 -c 'import sys; from PIL import Image; " + pythonLines + "' {in} {out}";
}

std::vector<Rgba8> decodedByImageMagick(const std::filesystem::path& file) {
  const std::filesystem::path raw = file.string() + ".rgba";
  const std::vector<uint8_t> bytes = writtenBy("convert {in} -depth 8 rgba:{out}", file, raw);
  std::filesystem::remove(raw);
  std::vector<Rgba8> pixels;
  // A tail shorter than four bytes is dropped: 10 bytes give 2 pixels.
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
  return pixels;
}

}  // namespace qm::test
