#pragma once
// The art language: colours, a legend of one character per colour, named
// images drawn as text, and pictures composed from them. See docs/authoring.md.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bmp8_writer.h"

namespace qm::art {

struct Glyph {
  char character;
  std::vector<std::string> rows;  // 8 rows of 8; any character but '.' is ink
};

class ArtScript {
 public:
  // Pictures are written below `outputDir`, named as the source names them.
  explicit ArtScript(std::filesystem::path outputDir);

  // Runs one source file (and the files it includes). Throws
  // std::runtime_error naming the file and line on any fault.
  void run(const std::filesystem::path& source);
  // Writes the picture still open at the end of the run, if any.
  void finish();

  const std::vector<std::filesystem::path>& written() const { return written_; }

 private:
  struct Picture {
    std::string file;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
  };

  void runLine(const std::vector<std::string>& lines, size_t& i, const std::string& where);
  int colourIndex(const std::string& name) const;
  const std::vector<std::string>& image(const std::string& name) const;
  Picture& picture();
  void put(int x, int y, int colour);
  void drawImage(int x, int y, const std::string& entry, int scale);
  void drawText(int x, int y, int scale, int colour, std::optional<int> shadow, const std::string& text);
  void writeFont(const std::string& bmpFile, const std::string& listFile);
  void savePicture();
  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // The path of an output file, its folders made.
  std::filesystem::path outputPath(const std::string& name) const;

  std::filesystem::path outputDir_;
  std::filesystem::path currentDir_;
  ColourTable colours_{};
  std::map<std::string, int> colourNames_;
  std::map<char, std::optional<int>> legend_;
  std::map<std::string, std::vector<std::string>> images_;
  std::vector<Glyph> glyphs_;
  std::optional<Picture> picture_;
  int originX_ = 0, originY_ = 0;
  std::vector<std::filesystem::path> written_;
};

}  // namespace qm::art
