#include "game_package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "core/printable_text.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr size_t kLongestName = 1024;

// The page and the engine take names of printable ASCII, without "\\",
// which the game uses between folders.
bool packableName(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '\\'; });
}

class Collector {
 public:
  Collector(const fs::path& root, const PackageLimits& limits) : root_(root), limits_(limits) {}

  void walk(const fs::path& dir, const std::string& prefix, int depth) {
    if (depth > limits_.depth)
      throw std::runtime_error(printableName(dir.string()) + ": folders nested too deep to pack");
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) throw std::runtime_error(printableName(dir.string()) + ": cannot read the folder: " + ec.message());
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path path = it->path();
      const std::string name = prefix + path.filename().string();
      if (name.size() > kLongestName)
        throw std::runtime_error(printableName(path.string()) + ": name too long to pack");
      const fs::file_type type = it->symlink_status(ec).type();
      if (ec) throw std::runtime_error(printableName(path.string()) + ": " + ec.message());
      if (!packableName(path.filename().string())) {
        package_.skipped.push_back(printableName(name) + ": a name with other than printable ASCII");
        continue;
      }
      if (type == fs::file_type::directory) walk(path, name + "/", depth + 1);
      else if (type == fs::file_type::regular) add(path, name);
      else
        package_.skipped.push_back(printableName(name) +
                                   (type == fs::file_type::symlink ? ": a link" : ": not a plain file"));
    }
    if (ec) throw std::runtime_error(printableName(dir.string()) + ": cannot read the folder: " + ec.message());
  }

  GamePackage take() {
    std::sort(package_.files.begin(), package_.files.end(),
              [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });
    return std::move(package_);
  }

 private:
  void add(const fs::path& path, const std::string& name) {
    if (package_.files.size() >= limits_.files)
      throw std::runtime_error(printableName(root_.string()) + ": more than " + std::to_string(limits_.files) +
                               " files to pack");
    // No link, no waiting on a special file swapped in since the listing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) throw std::runtime_error(printableName(path.string()) + ": cannot open: " + std::strerror(errno));
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const uint64_t room = limits_.bytes - total_;
    if (!regular || static_cast<uint64_t>(st.st_size) > room) {
      ::close(fd);
      throw std::runtime_error(printableName(path.string()) + (regular ? ": the game is larger than " +
                                                              std::to_string(limits_.bytes) + " bytes"
                                                        : ": not a plain file"));
    }
    PackedFile file{name, std::vector<uint8_t>(static_cast<size_t>(st.st_size))};
    size_t got = 0;
    while (got < file.bytes.size()) {
      const ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != file.bytes.size())
      throw std::runtime_error(printableName(path.string()) + ": changed while it was read");
    total_ += got;
    package_.files.push_back(std::move(file));
  }

  fs::path root_;
  PackageLimits limits_;
  GamePackage package_;
  uint64_t total_ = 0;
};

void putLittle(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

GamePackage collectGameFolder(const fs::path& dir, const PackageLimits& limits) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw std::runtime_error(printableName(dir.string()) + ": not a folder");
  Collector collector(dir, limits);
  collector.walk(dir, "", 0);
  return collector.take();
}

std::vector<uint8_t> encodePackage(const GamePackage& package) {
  std::vector<uint8_t> out = {'Q', 'M', 'P', 'A', 'C', 'K', '1', '\n'};
  putLittle(out, package.files.size(), 4);
  for (const PackedFile& f : package.files) {
    putLittle(out, f.name.size(), 2);
    out.insert(out.end(), f.name.begin(), f.name.end());
    putLittle(out, f.bytes.size(), 4);
    out.insert(out.end(), f.bytes.begin(), f.bytes.end());
  }
  return out;
}

}  // namespace qm
