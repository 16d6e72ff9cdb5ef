/*
 * Packs a game folder in two steps. collectGameFolder walks the folder and returns a sorted list
 * of files with their sizes, and the reasons for what stayed out; writePackage then streams a
 * header and each file through zlib to the sink. Each size is written ahead of the file's bytes,
 * so packFile checks every file against the listed size and throws if it no longer fits. The
 * limits on files, bytes and depth are applied in the first step only.
 */
#include "game_package.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "core/lower_case.h"
#include "core/printable_text.h"
#include "files/atomic_writer.h"
#include "files/system_calls.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Also keeps each name's length well within the two bytes the entry has for it.
constexpr size_t kLongestName = 1024;
// The eight bytes of the opening mark and the four of the file count. This and kEntryBytes must
// follow what writePackage writes, since the collector counts with them.
constexpr size_t kHeaderBytes = 8 + 4;
constexpr size_t kEntryBytes = 2 + 4;
constexpr size_t kPiece = 1 << 20;

// What quillmarsh-new writes for the author at the top of a game: its sources
// and build file, which the engine never reads; and a game's tests.
constexpr const char* kAuthorsOnly[] = {"art", "maps-src", "build.sh", "readme.txt", "tests"};

// The page and the engine take names of printable ASCII, without "\\",
// which the game uses between folders.
bool packableName(const std::string& name) {
  // Bytes from 0x80 up fail whether char is signed (they are below 0x20) or unsigned (they are not
  // below 0x7F).
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '\\'; });
}

std::string shown(const fs::path& path) { return printableName(path.string()); }

class Collector {
 public:
  Collector(const fs::path& root, const PackageRules& rules, const PackageLimits& limits)
      : root_(root), rules_(rules), limits_(limits) {}

  // The prefix is empty at the top and otherwise ends in "/", so names are paths from the root.
  // Too deep a folder stops the packing instead of being left out, as a game lacking files would
  // be no use.
  void walk(const fs::path& dir, const std::string& prefix, int depth) {
    if (depth > limits_.depth) throw std::runtime_error(shown(dir) + ": folders nested too deep to pack");
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) throw std::runtime_error(shown(dir) + ": cannot read the folder: " + ec.message());
    // When increment fails it sets ec and the iterator becomes the end, so the loop just stops;
    // the check after it keeps a half-read folder from passing as a whole one.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path path = it->path();
      const std::string base = path.filename().string();
      const std::string name = prefix + base;
      if (name.size() > kLongestName) throw std::runtime_error(shown(path) + ": name too long to pack");
      // Asked before the entry's kind is looked up, so a folder that stays out is never entered
      // and takes all it holds with it.
      if (const std::string why = leftOut(name, base, prefix.empty()); !why.empty()) {
        skip(name, why);
        continue;
      }
      sys::Entry st;
      if (const int err = sys::entryAt(path, false, st); err != 0)
        throw std::runtime_error(shown(path) + ": " + sys::errorText(err));
      if (S_ISDIR(st.mode)) walk(path, name + "/", depth + 1);
      else if (!S_ISREG(st.mode)) skip(name, S_ISLNK(st.mode) ? "a link" : "not a plain file");
      else if (st.links > 1) skip(name, "a file with " + std::to_string(st.links) +
                                            " names (hard links), which may be one from outside the folder");
      else add(path, name, st.size);
    }
    if (ec) throw std::runtime_error(shown(dir) + ": cannot read the folder: " + ec.message());
  }

  GamePackage take() {
    // Directory order varies; sorting by the whole name gives the same list for the same folder.
    std::sort(package_.files.begin(), package_.files.end(),
              [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
    // Empties the collector, so this is called once, after the walk.
    return std::move(package_);
  }

 private:
  // Why an entry stays out, or empty.
  std::string leftOut(const std::string& name, const std::string& base, bool top) const {
    if (!packableName(base)) return "a name with other than printable ASCII";
    if (isWriterTemporary(base)) return "a temporary file of an unfinished write";
    if (base[0] == '.') return "a dot file";
    // Compared in lower case, so README.TXT is left out too. These names count only at the top: a
    // folder "tests" inside another is packed.
    const std::string lower = lowerCased(base);
    if (top && std::find(std::begin(kAuthorsOnly), std::end(kAuthorsOnly), lower) != std::end(kAuthorsOnly))
      return "the author's, not read by the engine";
    if (top && lower == kGameIcon) return "the page's icon";
    // The pictures build.sh makes the game's BMPs of: the engine reads no PNG.
    if (lowerCased(name).starts_with("pictures/") && name.find('/') == name.rfind('/') && lower.ends_with(".png"))
      return "the author's, not read by the engine";
    // Trying the last part as well lets a pattern without a folder match a file at any depth.
    for (const std::string& pattern : rules_.exclude)
      if (sys::matchesPattern(pattern, name) || sys::matchesPattern(pattern, base))
        return "excluded by " + pattern;
    return {};
  }

  void skip(const std::string& name, const std::string& why) {
    package_.skipped.push_back(printableName(name) + ": " + printableText(why));
  }

  void add(const fs::path& path, const std::string& name, uint64_t size) {
    if (package_.files.size() >= limits_.files)
      throw std::runtime_error(shown(root_) + ": more than " + std::to_string(limits_.files) + " files to pack");
    // Counts the package as it is before deflating. A first file "a/b.bmp" of 100 bytes adds 6 + 7
    // + 100 = 113 to the 12 of the header, making 125.
    total_ += kEntryBytes + name.size() + size;
    if (total_ > limits_.bytes)
      throw std::runtime_error(shown(root_) + ": the game is larger than " + std::to_string(limits_.bytes) +
                               " bytes packed");
    package_.files.push_back({name, path, size});
  }

  fs::path root_;
  const PackageRules& rules_;
  PackageLimits limits_;
  GamePackage package_;
  uint64_t total_ = kHeaderBytes;
};

// Lowest byte first: 300 in two bytes is 0x2C, 0x01. Higher bytes that do not fit are dropped, so
// the value must be within range.
void putLittle(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// zlib's deflate between the package's bytes and the sink.
class Deflater {
 public:
  explicit Deflater(const PackageSink& sink) : sink_(sink) {
    // z_ starts zeroed, which makes zlib use its own allocation functions.
    if (deflateInit(&z_, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("cannot start compressing");
  }
  // Frees zlib's state also when an exception ends the packing before finish().
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void put(std::span<const uint8_t> bytes) { run(bytes, Z_NO_FLUSH); }
  void finish() { run({}, Z_FINISH); }

 private:
  void run(std::span<const uint8_t> bytes, int flush) {
    // zlib declares next_in without const but only reads through it.
    z_.next_in = const_cast<Bytef*>(bytes.data());
    z_.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    do {
      z_.next_out = out_.data();
      z_.avail_out = static_cast<uInt>(out_.size());
      result = deflate(&z_, flush);
      if (result == Z_STREAM_ERROR) throw std::runtime_error("compressing failed");
      const size_t made = out_.size() - z_.avail_out;
      // A full buffer may mean that more output waits, so deflate is called again until room is
      // left over; by then the input is used up too. Finishing goes on until Z_STREAM_END. A call
      // with nothing to do returns Z_BUF_ERROR, which is harmless, so only Z_STREAM_ERROR throws.
      if (made > 0) sink_(std::span<const uint8_t>(out_.data(), made));
    } while (z_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  }

  const PackageSink& sink_;
  z_stream z_{};
  std::array<uint8_t, 1 << 16> out_{};
};

// One listed file into the package, read through one descriptor.
void packFile(const PackedFile& file, Deflater& out, std::vector<uint8_t>& piece) {
  // No link, no waiting on a special file swapped in since the listing.
  const int fd = sys::openForReading(file.path, false);
  if (fd < 0) throw std::runtime_error(shown(file.path) + ": cannot open: " + sys::errorText(errno));
  sys::Entry st;
  // Asked of the open descriptor, so the answer holds for the very file that is read, whatever
  // happens to its name.
  const bool same = sys::entryOf(fd, st) == 0 && S_ISREG(st.mode) && st.links == 1 && st.size == file.size;
  uint64_t got = 0;
  while (same) {
    const int64_t n = sys::readSome(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<uint64_t>(n);
    // Tested before the bytes are passed on, so a file that grew never puts more than its listed
    // size into the package.
    if (got > file.size) break;
    out.put(std::span<const uint8_t>(piece.data(), static_cast<size_t>(n)));
  }
  // Closed ahead of the check, whose throw would otherwise leave the descriptor open.
  sys::closeFile(fd);
  // A read error or a file that shrank ends the loop early and shows here as too few bytes.
  if (!same || got != file.size) throw std::runtime_error(shown(file.path) + ": changed while it was packed");
}

}  // namespace

GamePackage collectGameFolder(const fs::path& dir, const PackageRules& rules, const PackageLimits& limits) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw std::runtime_error(shown(dir) + ": not a folder");
  Collector collector(dir, rules, limits);
  collector.walk(dir, "", 0);
  return collector.take();
}

// The sink receives bytes as they are made, so after a throw it holds the start of an unfinished
// stream that the caller must discard.
void writePackage(const GamePackage& package, const PackageSink& sink) {
  Deflater out(sink);
  std::vector<uint8_t> head = {'Q', 'M', 'P', 'A', 'C', 'K', '1', '\n'};
  putLittle(head, package.files.size(), 4);
  out.put(head);
  // One buffer serves all the files.
  std::vector<uint8_t> piece(kPiece);
  for (const PackedFile& f : package.files) {
    head.clear();
    putLittle(head, f.name.size(), 2);
    head.insert(head.end(), f.name.begin(), f.name.end());
    putLittle(head, f.size, 4);
    // From here the reader of the package expects exactly f.size bytes, which packFile delivers or
    // throws.
    out.put(head);
    packFile(f, out, piece);
  }
  // Writes out what zlib still holds back and the end of the stream.
  out.finish();
}

}  // namespace qm
