/*
 * Runs a small line-based language that defines colours, keys, images and glyphs and draws with
 * them into one open picture at a time. run reads a source and hands its lines to runLine, which
 * carries out one statement and may take the pixel rows below it as well. Definitions stay for
 * later statements, includes and sources, and must come before their use. Drawing goes through
 * put, which applies the origin and clips. A picture is written by a save statement, by the start
 * of the next picture or by finish.
 */
#include "art_script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/printable_text.h"
#include "files/atomic_writer.h"
#include "files/png/png_writer.h"

namespace qm::art {

namespace {

constexpr int cellPitch = 17;  // 16-pixel cells with a one-pixel line between
constexpr int sheetColumns = 18;
constexpr int fontInk = 2;     // the engine takes colour index 2 as glyph ink
// Three blocks of 25, as writeFont lays them out.
constexpr int glyphCount = 75;
// Pictures set their lettering closer than the engine's 8-pixel cells,
// since the glyphs are only 5 pixels wide.
constexpr int textPitch = 6;

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// std::stoi stops at the first character it cannot use, so "12x" would pass as 12. Comparing the
// count of used characters with the word's length refuses it. Words too large for an int end in
// the same message.
int number(const std::string& w) {
  size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(w, &used);
  } catch (const std::exception&) {
    throw std::runtime_error("not a number: " + printableName(w));
  }
  if (used != w.size()) throw std::runtime_error("not a number: " + printableName(w));
  return v;
}

// n counts the statement word itself, so need(w, 4) asks for three arguments. Extra words are let
// through. The list must not be empty, since the message uses its first word.
void need(const std::vector<std::string>& w, size_t n) {
  if (w.size() < n)
    throw std::runtime_error("'" + printableName(w[0]) + "' needs " + std::to_string(n - 1) + " arguments");
}

// Reads the block of pixel rows after an image or glyph line: up to the first
// blank line, each row split into one piece per name.
std::vector<std::vector<std::string>> readBlock(const std::vector<std::string>& lines, size_t& i,
                                                size_t pieces) {
  // On entry i is the statement's line and on return the last row taken, so the caller's loop goes
  // on right after the block. A line starting with # is a row here, not a comment. With no rows
  // the result is empty, and callers must check for that.
  std::vector<std::vector<std::string>> rows;
  while (i + 1 < lines.size() && !trimmed(lines[i + 1]).empty()) {
    ++i;
    auto parts = words(lines[i]);
    if (parts.size() != pieces)
      throw std::runtime_error("line " + std::to_string(i + 1) + ": expected " + std::to_string(pieces) +
                               " pieces, found " + std::to_string(parts.size()));
    rows.push_back(parts);
  }
  return rows;
}

}  // namespace

ArtScript::ArtScript(std::filesystem::path outputDir) : outputDir_(std::move(outputDir)) {}

void ArtScript::run(const std::filesystem::path& source) {
  // Binary mode keeps the line ends as they are on any platform; the CR of a CR LF pair is removed
  // below.
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + printableName(source.string()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // An include calls run again, so the folder is put back afterwards. Includes are thus found
  // relative to the file that names them, at any depth.
  const auto savedDir = currentDir_;
  currentDir_ = source.parent_path();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Built before runLine moves i over a block, so an error is placed at the statement; the
    // message itself names the row.
    const std::string where = printableName(source.string()) + ":" + std::to_string(i + 1);
    try {
      runLine(lines, i, where);
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      // An error from an included file already starts with its own place. Passing it on unchanged
      // keeps the innermost file and line instead of stacking one place on another.
      if (what.rfind("in ", 0) == 0) throw;
      throw std::runtime_error("in " + where + ": " + what);
    }
  }
  currentDir_ = savedDir;
}

void ArtScript::finish() {
  if (picture_) savePicture();
}

// i is a reference because image and glyphs statements also use up the rows that follow them.
void ArtScript::runLine(const std::vector<std::string>& lines, size_t& i, const std::string& /*where*/) {
  const std::string line = trimmed(lines[i]);
  if (line.empty() || line[0] == '#') return;
  const auto w = words(line);
  const std::string& op = w[0];

  if (op == "include") {
    need(w, 2);
    run(currentDir_ / w[1]);
  } else if (op == "colour") {
    need(w, 4);
    const int index = number(w[1]);
    if (index < 0 || index > 255 || w[2].size() != 6) throw std::runtime_error("colour needs INDEX RRGGBB NAME");
    const unsigned long rgb = std::stoul(w[2], nullptr, 16);
    // The casts keep the low byte: ff8000 gives 0xff, then 0xff80 cut to 0x80, then 0, so 255,
    // 128, 0.
    colours_[size_t(index)] = Rgb{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
    colourNames_[w[3]] = index;
  } else if (op == "key") {
    need(w, 3);
    if (w[1].size() != 1) throw std::runtime_error("a key is one character");
    // "none" is stored as a key without a colour, which drawing skips. A character with no key at
    // all is an error. The colour name is looked up now, so it must already be defined.
    legend_[w[1][0]] = w[2] == "none" ? std::nullopt : std::optional<int>(colourIndex(w[2]));
  } else if (op == "image") {
    need(w, 2);
    // i counts from 0 and still points at the statement, so the first row is line i + 2 counted
    // from 1. It must be taken before readBlock moves i.
    const size_t firstRowLine = i + 2;
    const auto rows = readBlock(lines, i, w.size() - 1);
    if (rows.empty()) throw std::runtime_error("image without rows");
    // Several images can stand side by side in one block: piece k - 1 of each row belongs to name
    // k. Their widths may differ, but within an image the rows must match the first, because
    // drawing takes the width from there.
    for (size_t k = 1; k < w.size(); ++k) {
      std::vector<std::string> img;
      for (const auto& r : rows) {
        if (r[k - 1].size() != rows[0][k - 1].size())
          throw std::runtime_error("line " + std::to_string(firstRowLine + img.size()) + ": row " +
                                   std::to_string(img.size() + 1) + " of " + w[k] + " is " +
                                   std::to_string(r[k - 1].size()) + " wide, its first row " +
                                   std::to_string(rows[0][k - 1].size()));
        img.push_back(r[k - 1]);
      }
      images_[w[k]] = img;
    }
  } else if (op == "glyphs") {
    need(w, 2);
    const std::string chars = w[1];
    const auto rows = readBlock(lines, i, chars.size());
    if (rows.size() != 8) throw std::runtime_error("glyphs need 8 rows");
    for (size_t k = 0; k < chars.size(); ++k) {
      Glyph glyph{chars[k], {}};
      for (const auto& r : rows) {
        if (r[k].size() != 8) throw std::runtime_error(std::string("glyph ") + chars[k] + " is not 8 wide");
        glyph.rows.push_back(r[k]);
      }
      // Glyphs pile up in the order given, and that order decides their place in the font picture.
      glyphs_.push_back(glyph);
    }
  } else if (op == "font") {
    need(w, 3);
    writeFont(w[1], w[2]);
  } else if (op == "picture") {
    need(w, 5);
    // Starting a picture saves the one still open, so a save statement between two pictures is
    // optional.
    if (picture_) savePicture();
    Picture p{w[1], number(w[2]), number(w[3]), {}};
    if (p.width <= 0 || p.height <= 0) throw std::runtime_error("bad picture size");
    p.pixels.assign(size_t(p.width) * size_t(p.height), uint8_t(colourIndex(w[4])));
    picture_ = p;
    // An origin set for the previous picture does not carry over.
    originX_ = originY_ = 0;
  } else if (op == "origin") {
    need(w, 3);
    originX_ = number(w[1]);
    originY_ = number(w[2]);
  } else if (op == "fill") {
    need(w, 6);
    const int x = number(w[1]), y = number(w[2]), c = colourIndex(w[5]);
    for (int v = 0; v < number(w[4]); ++v)
      for (int u = 0; u < number(w[3]); ++u) put(x + u, y + v, c);
  } else if (op == "cells") {
    need(w, 2);
    const int c = colourIndex(w[1]);
    // 11 rows of 18 cells cover 305 x 186 pixels; the lines between the cells keep the colour they
    // had.
    for (int r = 0; r < 11; ++r)
      for (int col = 0; col < sheetColumns; ++col)
        for (int v = 0; v < 16; ++v)
          for (int u = 0; u < 16; ++u) put(col * cellPitch + u, r * cellPitch + v, c);
  } else if (op == "frames") {
    need(w, 4);
    int col = number(w[1]), row = number(w[2]);
    for (size_t k = 3; k < w.size(); ++k) {
      std::string entry = w[k];
      int times = 1;
      // The count is cut off before the option is read: "walk/flip*3" becomes 3 times "walk/flip".
      if (const auto star = entry.find('*'); star != std::string::npos) {
        times = number(entry.substr(star + 1));
        entry = entry.substr(0, star);
      }
      const auto& img = image(entry.substr(0, entry.find('/')));
      // A frame of another size would run over the grid lines or leave part of its cell unfilled.
      if (img.size() != 16 || img[0].size() != 16) throw std::runtime_error(printableName(entry) + " is not 16 x 16");
      for (int t = 0; t < times; ++t) {
        drawImage(col * cellPitch, row * cellPitch, entry, 1);
        // After column 17 the frames go on at column 0 of the next row. The test is for equality,
        // so the starting column must be below 18.
        if (++col == sheetColumns) {
          col = 0;
          ++row;
        }
      }
    }
  } else if (op == "draw") {
    need(w, 4);
    drawImage(number(w[1]), number(w[2]), w[3], w.size() > 4 ? number(w[4]) : 1);
  } else if (op == "repeat") {
    need(w, 6);
    const auto& img = image(w[5]);
    const int x = number(w[1]), y = number(w[2]), width = number(w[3]), height = number(w[4]);
    const int iw = int(img[0].size()), ih = int(img.size());
    for (int v = 0; v < height; ++v)
      for (int u = 0; u < width; ++u) {
        // The remainders repeat the image and cut it at the far edges: with a 16-pixel image and
        // width 20, columns 16 to 19 show its columns 0 to 3 again.
        const char ch = img[size_t(v % ih)][size_t(u % iw)];
        const auto it = legend_.find(ch);
        if (it == legend_.end())
          throw std::runtime_error(std::string("no key for '") + ch + "' in row " + std::to_string(v % ih + 1) +
                                   ", column " + std::to_string(u % iw + 1) + " of " + w[5]);
        if (it->second) put(x + u, y + v, *it->second);
      }
  } else if (op == "pixel") {
    need(w, 4);
    put(number(w[1]), number(w[2]), colourIndex(w[3]));
  } else if (op == "text") {
    need(w, 7);
    // The text is the rest of the line after the sixth word.
    size_t pos = 0;
    // Each round skips blanks and then one word, so after six rounds pos is just behind the shadow
    // colour. Taking the text from the line rather than from the split words keeps runs of blanks
    // inside it.
    for (int k = 0; k < 6; ++k) {
      pos = line.find_first_not_of(" \t", pos);
      pos = line.find_first_of(" \t", pos);
    }
    const std::string text = line.substr(line.find_first_not_of(" \t", pos));
    drawText(number(w[1]), number(w[2]), number(w[3]), colourIndex(w[4]),
             w[5] == "none" ? std::nullopt : std::optional<int>(colourIndex(w[5])), text);
  } else if (op == "save") {
    if (!picture_) throw std::runtime_error("no picture to save");
    savePicture();
  } else {
    throw std::runtime_error("unknown statement '" + printableName(op) + "'");
  }
}

int ArtScript::colourIndex(const std::string& name) const {
  const auto it = colourNames_.find(name);
  if (it == colourNames_.end()) throw std::runtime_error("unknown colour '" + printableName(name) + "'");
  return it->second;
}

const std::vector<std::string>& ArtScript::image(const std::string& name) const {
  const auto it = images_.find(name);
  if (it == images_.end()) throw std::runtime_error("unknown image '" + printableName(name) + "'");
  return it->second;
}

ArtScript::Picture& ArtScript::picture() {
  if (!picture_) throw std::runtime_error("no picture open");
  return *picture_;
}

// Pixels outside the picture are dropped without an error, so images and text may hang over an
// edge. The origin is added first, so the clipping is against the real picture.
void ArtScript::put(int x, int y, int colour) {
  Picture& p = picture();
  x += originX_;
  y += originY_;
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = uint8_t(colour);
}

// `entry` is an image name, optionally followed by "/flip" for a mirror image.
void ArtScript::drawImage(int x, int y, const std::string& entry, int scale) {
  const auto slash = entry.find('/');
  const bool flip = slash != std::string::npos && entry.substr(slash + 1) == "flip";
  if (slash != std::string::npos && !flip) throw std::runtime_error("unknown image option in " + printableName(entry));
  const auto& img = image(entry.substr(0, slash));
  const int width = int(img[0].size());
  for (int v = 0; v < int(img.size()); ++v)
    for (int u = 0; u < width; ++u) {
      // A flipped image is read from its right end: at width 16, u = 0 takes column 15. The error
      // below names this column, the one in the source.
      const size_t column = size_t(flip ? width - 1 - u : u);
      const char ch = img[size_t(v)][column];
      const auto it = legend_.find(ch);
      if (it == legend_.end())
        throw std::runtime_error(std::string("no key for '") + ch + "' in row " + std::to_string(v + 1) +
                                 ", column " + std::to_string(column + 1) + " of " + entry.substr(0, slash));
      if (!it->second) continue;
      // One image pixel becomes a square of scale x scale: at scale 2, u = 3 fills x + 6 and x +
      // 7.
      for (int b = 0; b < scale; ++b)
        for (int a = 0; a < scale; ++a) put(x + u * scale + a, y + v * scale + b, *it->second);
    }
}

void ArtScript::drawText(int x, int y, int scale, int colour, std::optional<int> shadow,
                         const std::string& text) {
  // The place depends on the character's position alone, so one without a glyph, such as a blank,
  // leaves a gap. At scale 2 the third character starts 2 * 6 * 2 = 24 pixels in.
  for (size_t p = 0; p < text.size(); ++p) {
    for (const Glyph& glyph : glyphs_) {
      if (glyph.character != text[p]) continue;
      const int x0 = x + int(p) * textPitch * scale;
      // Pass 0 draws the shadow one scaled pixel to the right and down, and pass 1 draws the
      // letter over it. Without a shadow colour only pass 1 runs, so *shadow is not read when
      // empty.
      for (int pass = shadow ? 0 : 1; pass < 2; ++pass)
        for (int v = 0; v < 8; ++v)
          for (int u = 0; u < 8; ++u) {
            if (glyph.rows[size_t(v)][size_t(u)] == '.') continue;
            const int off = pass == 0 ? scale : 0;
            for (int b = 0; b < scale; ++b)
              for (int a = 0; a < scale; ++a)
                put(x0 + u * scale + a + off, y + v * scale + b + off, pass == 0 ? *shadow : colour);
          }
    }
  }
}

// The font picture holds three blocks of 5 x 5 glyphs on a 10-pixel grid,
// 50 pixels apart; the list names one character per line, the comma quoted.
void ArtScript::writeFont(const std::string& bmpFile, const std::string& listFile) {
  if (glyphs_.size() != size_t(glyphCount))
    throw std::runtime_error("the font needs exactly 75 glyphs, found " + std::to_string(glyphs_.size()));
  // Three blocks of 50 pixels and five rows of 10, plus 2 each way. The last glyph starts at (141,
  // 41), so its 8 x 8 pixels still fit and the writes below need no bounds check.
  const int width = 152, height = 52;
  std::vector<uint8_t> pixels(size_t(width) * height, 0);
  std::string list;
  for (int g = 0; g < glyphCount; ++g) {
    // Glyph 37 is number 12 of block 1, so column 2 and row 2: x0 = 1 + 50 + 20 = 71 and y0 = 1 +
    // 20 = 21.
    const int x0 = 1 + 50 * (g / 25) + 10 * ((g % 25) % 5);
    const int y0 = 1 + 10 * ((g % 25) / 5);
    for (int v = 0; v < 8; ++v)
      for (int u = 0; u < 8; ++u)
        if (glyphs_[size_t(g)].rows[size_t(v)][size_t(u)] != '.')
          pixels[size_t(y0 + v) * width + size_t(x0 + u)] = fontInk;
    const char c = glyphs_[size_t(g)].character;
    if (c == '"') throw std::runtime_error("the font list cannot hold a double quote");
    list += c == ',' ? std::string("\",\"") : std::string(1, c);
    list += "\r\n";
  }
  writeFile(bmpFile, encodeBmp8(width, height, pixels, colours_));
  writeFile(listFile, std::vector<uint8_t>(list.begin(), list.end()));
}

// A picture named *.png is written in true colour with colour 0 see-through,
// as the engine treats it in tiles and frames; any other one as an 8-bit BMP.
void ArtScript::savePicture() {
  // The copy is needed because the next line closes the picture, which must not be saved a second
  // time by finish or the next picture statement.
  const Picture p = picture();
  picture_.reset();
  const std::string suffix = p.file.size() >= 4 ? p.file.substr(p.file.size() - 4) : "";
  if (suffix != ".png") {
    writeFile(p.file, encodeBmp8(p.width, p.height, p.pixels, colours_));
    return;
  }
  std::vector<uint8_t> rgba;
  rgba.reserve(p.pixels.size() * 4);
  for (uint8_t index : p.pixels) {
    const Rgb& c = colours_[index];
    // Index 0 keeps its colour values but gets alpha 0. Another index with the same colour stays
    // solid, since the index decides and not the colour.
    rgba.insert(rgba.end(), {c.r, c.g, c.b, uint8_t(index == 0 ? 0 : 255)});
  }
  writeFile(p.file, encodePng(p.width, p.height, true, rgba));
}

std::filesystem::path ArtScript::outputPath(const std::string& name) const {
  const auto path = outputDir_ / name;
  // A name may contain folders, which are made here so that the write does not fail for want of
  // them.
  std::filesystem::create_directories(path.parent_path());
  return path;
}

void ArtScript::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto path = outputPath(name);
  try {
    writeFileAtomically(path, bytes, SpecialTargets::WriteInto);
  } catch (const WriteError& e) {
    // Rethrown as a runtime_error, the type run catches to put the source and line in front.
    throw std::runtime_error("cannot write " + printableName(path.string()) + " (" + e.what() + ")");
  }
  // Reached only after a successful write, so a failed file is not listed.
  written_.push_back(path);
}

}  // namespace qm::art
