/*
 * Foretells from a picture's first 54 bytes and its size what the engine's loader makes of it.
 * judgeBmp reads that start, readStated picks out the fields, and verdictOf puts them through the
 * checks, where the first one that applies decides. Whether other programs can read the file is
 * judged separately by `readable`, since the engine may refuse a file that is sound.
 */
#include "bmp_verdict.h"

#include <span>
#include <vector>

#include "gfx/bmp.h"

namespace qm::tools {

namespace {

constexpr size_t kFileHeaderBytes = 14;
// The file header and a 40-byte information header: every field the loader reads.
constexpr size_t kHeadBytes = kFileHeaderBytes + 40;

// Low byte first: the bytes 40 and 0 give 40. The span is not checked, so a caller makes sure that
// the bytes are there.
uint32_t read16(std::span<const uint8_t> b, size_t at) { return static_cast<uint32_t>(b[at] | (b[at + 1] << 8)); }
uint32_t read32(std::span<const uint8_t> b, size_t at) { return read16(b, at) | (read16(b, at + 2) << 16); }

std::string bytesText(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// Null for a method without a name here; verdictOf then writes its number.
const char* compressionName(uint32_t compression) {
  switch (compression) {
    case 1: return "RLE8";
    case 2: return "RLE4";
    case 3: return "bit fields";
    default: return nullptr;
  }
}

// The fields as the file states them, whatever the loader makes of them.
struct Stated {
  uint64_t size = 0;
  uint32_t headerField = 0;  // the whole 32-bit size field of the information header
  int headerSize = 0;        // its low 16 bits, taken as signed: what the loader goes by
  // 64 bits wide, so that a row's bytes times the height cannot overflow even for the largest
  // 32-bit sides.
  int64_t width = 0, height = 0;
  int bitDepth = 0;
  uint32_t compression = 0, coloursUsed = 0, pixelOffset = 0;
  // Bytes a colour table entry takes: 4 after a 40-byte header, 3 after a 12-byte one.
  size_t entryBytes = 4;
  bool signature = false;
};

Stated readStated(const GameFiles::FileStart& head) {
  const std::vector<uint8_t>& b = head.bytes;
  Stated s;
  s.size = head.size;
  s.signature = b.size() >= 2 && b[0] == 'B' && b[1] == 'M';
  if (b.size() >= kFileHeaderBytes) s.pixelOffset = read32(b, 10);
  // What a short file does not reach keeps its zeros; verdictOf refuses such a file by its size
  // before it goes by them.
  if (b.size() < kFileHeaderBytes + 4) return s;
  s.headerField = read32(b, kFileHeaderBytes);
  // A size field of 65576 gives 40 here, so the loader's checks let it pass, while `readable` goes
  // by the whole field and refuses it.
  s.headerSize = static_cast<int16_t>(read16(b, kFileHeaderBytes));
  const size_t h = kFileHeaderBytes;
  if (s.headerSize == 12 && b.size() >= h + 12) {
    // The 12-byte header keeps its sides in 16 bits and has no fields for compression or colours
    // used, which stay 0.
    s.width = static_cast<int16_t>(read16(b, h + 4));
    s.height = static_cast<int16_t>(read16(b, h + 6));
    s.bitDepth = static_cast<int16_t>(read16(b, h + 10));
    s.entryBytes = 3;
  } else if (s.headerSize >= 40 && b.size() >= h + 40) {
    // Longer headers begin as the 40-byte one does.
    s.width = static_cast<int32_t>(read32(b, h + 4));
    s.height = static_cast<int32_t>(read32(b, h + 8));
    s.bitDepth = static_cast<int16_t>(read16(b, h + 14));
    s.compression = read32(b, h + 16);
    s.coloursUsed = read32(b, h + 32);
  }
  return s;
}

// A file that other programs read as it is: whole, of a known header, not
// compressed in a way they do not know.
bool readable(const Stated& s) {
  const uint32_t h = s.headerField;
  const bool knownHeader = h == 12 || h == 40 || h == 52 || h == 56 || h == 108 || h == 124;
  return s.signature && knownHeader && s.compression <= 3 && s.size >= kFileHeaderBytes + h;
}

BmpVerdict ends(ErrorKind kind, std::string what) {
  BmpVerdict v;
  // The other fields keep their defaults; judgeBmp fills in bitDepth and readable afterwards.
  v.outcome = BmpOutcome::GameEnds;
  v.ending = kind;
  v.what = std::move(what);
  return v;
}

BmpVerdict verdictOf(const Stated& s) {
  // The order of the checks is part of the answer: a file with several faults gets the verdict of
  // the first one met.
  if (s.size == 0) return ends(ErrorKind::InputPastEnd, "an empty file");
  if (s.size < kFileHeaderBytes + 4)
    return ends(ErrorKind::InputPastEnd, "only " + bytesText(s.size) + " long, shorter than the headers of a picture");
  if (s.headerSize != 40 && s.headerSize != 12)
    return ends(ErrorKind::IllegalFunctionCall, "an information header of " + bytesText(s.headerField) +
                                                    "; the engine reads only those of 40 and 12 bytes");
  const size_t headerEnd = kFileHeaderBytes + static_cast<size_t>(s.headerSize);
  if (s.size < headerEnd)
    return ends(ErrorKind::InputPastEnd, bytesText(s.size) + " long, it ends inside its information header");
  // Comes before the compression check, so an RLE4 picture of 4 bits a pixel is left undrawn and
  // does not end the game.
  if (s.bitDepth != 8) {
    BmpVerdict v;
    v.outcome = BmpOutcome::Undrawn;
    v.what = std::to_string(s.bitDepth) + (s.bitDepth == 1 ? " bit" : " bits") +
             " a pixel; the engine draws only pictures of 8 bits a pixel";
    return v;
  }
  if (s.compression != 0) {
    const char* name = compressionName(s.compression);
    return ends(ErrorKind::IllegalFunctionCall,
                std::string("compressed (") + (name ? name : "method " + std::to_string(s.compression)) +
                    "); the engine reads only uncompressed pictures");
  }
  // 0 stands for the full 256 entries of an 8-bit picture; a count above 256 passes too.
  if (s.coloursUsed != 0 && s.coloursUsed < 256)
    return ends(ErrorKind::IllegalFunctionCall,
                "a colour table of " + std::to_string(s.coloursUsed) + " entries; the engine needs 256");

  // 54 + 256 * 4 = 1078 with the 40-byte header, 26 + 256 * 3 = 794 with the 12-byte one.
  const uint64_t pixelStart = headerEnd + 256 * s.entryBytes;
  // Pixels said to start inside the colour table: a table of fewer entries.
  const bool shortTable = s.pixelOffset >= headerEnd && s.pixelOffset < pixelStart;
  // Pixels from byte 118 after a 40-byte header leave (118 - 54) / 4 = 16 entries. This decides
  // nothing by itself; it opens the text of whichever later verdict is reached.
  const std::string tableText =
      shortTable ? "its colour table holds only " + std::to_string((s.pixelOffset - headerEnd) / s.entryBytes) +
                       " entries (its pixels start at byte " + std::to_string(s.pixelOffset) + "); "
                 : std::string();
  if (s.size < pixelStart)
    return ends(ErrorKind::InputPastEnd, tableText + bytesText(s.size) +
                                             " long, it ends before the 256-entry colour table the engine reads "
                                             "(" + bytesText(pixelStart) + " needed)");
  // Stored rows are padded to a multiple of 4 bytes: a width of 5 takes 8.
  const int64_t rowBytes = (s.width + 3) / 4 * 4;
  // Guards the casts to unsigned below, which a negative height would turn into a huge size.
  const bool hasRows = s.width > 0 && s.height > 0;
  if (hasRows && s.size < pixelStart + static_cast<uint64_t>(rowBytes * s.height))
    return ends(ErrorKind::InputPastEnd,
                tableText + bytesText(s.size) + " long, it ends before the last row of pixels the engine reads (" +
                    bytesText(pixelStart + static_cast<uint64_t>(rowBytes * s.height)) + " needed for " +
                    std::to_string(s.width) + " x " + std::to_string(s.height) + ")");
  BmpVerdict v;
  if (!hasRows) {
    v.outcome = BmpOutcome::NoRows;
    v.what = s.height < 0 ? "stored top row first (a negative height); the engine draws only pictures stored "
                            "bottom row first"
                          : "a picture of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
                                " pixels, which has no pixels to draw";
    return v;
  }
  // A stated start the file could not hold is no start: the loader's is kept.
  const bool statedFits = s.pixelOffset >= headerEnd &&
                          s.pixelOffset + static_cast<uint64_t>(rowBytes * s.height) <= s.size;
  // A stated start that equals the loader's leaves the verdict at AsDrawn.
  if (statedFits && s.pixelOffset != pixelStart) {
    v.outcome = BmpOutcome::Shifted;
    // With pixels from byte 118 this is 118 - 1078 = -960, from byte 1080 it is 2. Without a short
    // table it is above 0 here, so the text below may cast it to unsigned.
    v.shift = static_cast<int64_t>(s.pixelOffset) - static_cast<int64_t>(pixelStart);
    v.rowBytes = rowBytes;
    v.what = shortTable ? tableText + "the engine reads 256 entries and the pixels from byte " +
                              std::to_string(pixelStart)
                        : "its pixels start at byte " + std::to_string(s.pixelOffset) + ", " +
                              bytesText(static_cast<uint64_t>(v.shift)) +
                              " after its colour table; the engine reads them from byte " + std::to_string(pixelStart);
  }
  return v;
}

}  // namespace

BmpVerdict judgeBmp(const GameFiles& files, const std::string& name) {
  GameFiles::FileStart head;
  try {
    head = files.readStart(name, kHeadBytes, kBmpFileLimit);
  } catch (const FatalError& e) {
    // A file that cannot be read gets the error's own kind and text as its verdict; bitDepth and
    // readable keep their defaults.
    return ends(e.kind(), e.what());
  }
  const Stated stated = readStated(head);
  BmpVerdict v = verdictOf(stated);
  v.bitDepth = stated.bitDepth;
  // `ending` is InputPastEnd only for a file cut short, which no converting tool could read whole
  // either; in verdicts that do not end the game it keeps its other default.
  v.readable = readable(stated) && v.ending != ErrorKind::InputPastEnd;
  return v;
}

}  // namespace qm::tools
