/*
 * Turns the verdict on a BMP into one finding text: what is wrong, what the player or the
 * converter gets instead, and a command that makes a usable file. pictureProblem joins these parts
 * for a single picture and its use, and gives nothing when the file is absent or drawn as made.
 * fixedPictureFindings runs it over the pictures that are needed whatever the scripts say, and
 * adds the missing ones itself. The use decides both the wording and the severity, so a new use
 * needs its own case in the effect and mend texts.
 */
#include "picture_check.h"

#include "bmp_verdict.h"
#include "core/fatal_error.h"
#include "core/printable_text.h"
#include "files/shell_word.h"
#include "files/unicode_paths.h"

namespace qm::tools {

namespace {

constexpr const char* kTilePalette = "tiles\\tiles.pal";

std::string count(int64_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// Where and how far the picture lands when its pixels are read from the
// wrong byte: one place later in the file is one pixel further right.
std::string shiftText(const BmpVerdict& v) {
  // The sign gives the direction and the size is split into whole rows and a rest. With rowBytes
  // 320, a shift of 650 is 2 rows and 10 pixels: "shifted 2 rows up and 10 pixels to the right,
  // ...". Rows go up because a BMP usually stores its bottom row first. rowBytes must not be 0
  // here.
  const int64_t places = v.shift < 0 ? -v.shift : v.shift;
  const int64_t rows = places / v.rowBytes, columns = places % v.rowBytes;
  std::string text = v.shift < 0 ? "in wrong colours, shifted " : "shifted ";
  if (rows > 0) text += count(rows, "row") + (v.shift < 0 ? " down" : " up") + (columns > 0 ? " and " : "");
  if (columns > 0)
    text += count(columns, "pixel") +
            (v.shift < 0 ? " to the left, the first " + std::to_string(columns) + " of each row showing at the end "
                           "of the row below"
                         : " to the right, the last " + std::to_string(columns) + " of each row showing at the "
                           "start of the row above");
  return text;
}

std::string endingText(const BmpVerdict& v, PictureUse use) {
  std::string when = use == PictureUse::Shown ? "the game ends when this line runs" : "the game ends at start-up";
  // A file the engine cannot open says so itself.
  if (v.what.starts_with(errorKindText(v.ending))) return when;
  return when + " (" + errorKindText(v.ending) + ")";
}

// What the player sees instead of the picture.
std::string effectText(const BmpVerdict& v, PictureUse use) {
  // Sheets are read by the converter and not by the game, so they are answered before any text
  // about the game ending.
  if (use == PictureUse::Sheet)
    return v.outcome == BmpOutcome::GameEnds ? "quillmarsh-convert stops with an error and writes no sheets"
                                             : "quillmarsh-convert cannot make the game's sheets from it as drawn";
  if (v.outcome == BmpOutcome::GameEnds) return endingText(v, use);
  // With GameEnds handled above and AsDrawn turned away by pictureProblem, whatever is not one of
  // these two outcomes is worded as a shift.
  const bool noPicture = v.outcome == BmpOutcome::Undrawn || v.outcome == BmpOutcome::NoRows;
  // Pictures without rows still hand their colours over.
  const std::string colours = v.outcome == BmpOutcome::NoRows ? ", in the picture's colours," : "";
  switch (use) {
    case PictureUse::Title:
      return noPicture ? "the title screen shows its text lines" + colours + " but not the picture"
                       : "the title picture is drawn " + shiftText(v);
    case PictureUse::Font:
      return noPicture ? std::string("no text shows anywhere in the game: not on the title screen, in the text "
                                     "boxes, in the position line or on the status screen")
                       : "every letter is taken from the wrong pixels (the font picture is read " + shiftText(v) +
                             "), so all text comes out garbled";
    case PictureUse::Shown:
      return noPicture ? "the picture is not shown: the screen keeps what it showed" + colours +
                             " while the game waits for a key"
                       : "the picture is drawn " + shiftText(v);
    case PictureUse::Sheet:
      break;
  }
  return {};
}

// The file's path as one shell word, or nothing when it is gone.
std::optional<std::string> shellPath(const GameFiles& files, const std::string& name) {
  std::string path;
  try {
    path = utf8Name(files.resolveExisting(name));
  } catch (const FatalError&) {
    return std::nullopt;
  }
  // Quoted for the shell first, then made printable, since the path ends up inside a message.
  return printableName(shellQuoted(path));
}

// A command that makes the picture again as the engine reads it.
std::string mendText(const GameFiles& files, const std::string& path, const BmpVerdict& v, PictureUse use) {
  // The file could not be opened at all, so no command that reads or rewrites it is offered.
  if (v.outcome == BmpOutcome::GameEnds && (v.ending == ErrorKind::FileAccess || v.ending == ErrorKind::FileNotFound))
    return {};
  const std::string fromPng = use == PictureUse::Font ? "quillmarsh-bmp FONT.png " + path + " (ink is colour 2)"
                                                      : "quillmarsh-bmp PICTURE.png " + path;
  // An unreadable picture cannot serve as the input of its own repair, which leaves only a fresh
  // PNG.
  if (!v.readable) return "; make it again from an indexed PNG with: " + fromPng;
  // Up to 8 bits a pixel the file has its own colour table, so the same path is named as input,
  // output and palette.
  if (v.bitDepth >= 1 && v.bitDepth <= 8)
    return "; mend it, keeping its colours, with: quillmarsh-bmp " + path + " " + path + " --palette " + path;
  // A font of any other depth is not mapped to the game's palette, as its ink has to be colour 2
  // and the nearest match need not give that.
  if (use == PictureUse::Font) return "; make it again from an indexed PNG with: " + fromPng;
  // Other depths, such as 24 bits, have no colour numbers to keep. PALETTE.pal stands in the
  // command when the game's own palette file is not found.
  return "; mend it, its colours mapped to the game's palette, with: quillmarsh-bmp " + path + " " + path +
         " --palette " + shellPath(files, kTilePalette).value_or("PALETTE.pal") +
         ", or make it from an indexed PNG with: " + fromPng;
}

}  // namespace

std::optional<PictureProblem> pictureProblem(const GameFiles& files, const std::string& name, PictureUse use) {
  // Resolving the path comes first, so a missing file returns before judgeBmp is asked about it.
  const std::optional<std::string> path = shellPath(files, name);
  if (!path) return std::nullopt;
  const BmpVerdict v = judgeBmp(files, name);
  if (v.outcome == BmpOutcome::AsDrawn) return std::nullopt;
  // A sheet that stops the converter does not end the game, so it stays a warning.
  const bool ends = v.outcome == BmpOutcome::GameEnds && use != PictureUse::Sheet;
  return PictureProblem{ends ? Severity::Error : Severity::Warning,
                        v.what + ", so " + effectText(v, use) + mendText(files, *path, v, use)};
}

std::vector<Finding> fixedPictureFindings(const GameFiles& files) {
  struct Fixed {
    const char* name;
    PictureUse use;
  };
  std::vector<Finding> findings;
  for (const Fixed& f : {Fixed{"font\\type02.bmp", PictureUse::Font}, Fixed{"tiles\\title.bmp", PictureUse::Title},
                         Fixed{"tiles\\tiles.bmp", PictureUse::Sheet}, Fixed{"tiles\\stats.bmp", PictureUse::Sheet}}) {
    // pictureProblem is silent about a missing file, so absence has to be tested first for the
    // title and the font. A missing sheet falls through to it and gives no finding.
    if (f.use != PictureUse::Sheet && !files.exists(f.name))
      findings.push_back({f.name, 1, Severity::Error, "the picture is missing, so the game ends at start-up (file not found)"});
    else if (std::optional<PictureProblem> p = pictureProblem(files, f.name, f.use))
      findings.push_back({f.name, 1, p->severity, p->message});
  }
  return findings;
}

}  // namespace qm::tools
