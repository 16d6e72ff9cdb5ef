/*
 * Builds a browser-playable folder from a game folder and an engine folder. publishGame resolves
 * the game and output paths, refuses an output within the game, then gathers the engine files, the
 * titled page and the encoded package in memory. Only then does it make the output folder and pass
 * each file to writeReplacing, which swaps it in by rename. Failures are thrown, so a read error
 * leaves the output untouched, while a write error can leave earlier files already replaced.
 */
#include "published_page.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace qm {

namespace fs = std::filesystem;

namespace {

// Copied as they are; index.html is the page with the title put in.
constexpr const char* kEngineFiles[] = {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css"};
constexpr const char* kPage = "index.html";
constexpr const char* kPackage = "game.pack";
constexpr uint64_t kLargestEngineFile = 64ull << 20;

std::string readEngineFile(const fs::path& dir, const char* name) {
  const fs::path path = dir / name;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw std::runtime_error(path.string() + ": no browser engine here (make web builds it)");
  // If the size can't be read, file_size returns the largest uintmax_t, so that file is refused
  // here too.
  if (fs::file_size(path, ec) > kLargestEngineFile) throw std::runtime_error(path.string() + ": too large");
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) throw std::runtime_error(path.string() + ": cannot read");
  return bytes;
}

// Beside the target, then renamed over it: a link in its place is replaced,
// never followed.
void writeReplacing(const fs::path& dir, const std::string& name, std::string_view bytes) {
  const fs::path target = dir / name;
  const fs::path temp = dir / ("." + name + ".part");
  ::unlink(temp.c_str());
  // O_EXCL makes the open fail if anything has taken the temporary name since the unlink.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error(target.string() + ": cannot write: " + std::strerror(errno));
  size_t done = 0;
  // write may take fewer bytes than asked, so each round resumes at done.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The data is flushed before the rename, so the final name isn't given to bytes still waiting to
  // reach the disk.
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw std::runtime_error(target.string() + ": cannot write: " + std::strerror(ok ? errno : error));
  }
}

// Compares whole path components, so with outer /g/a, /g/a/web is inside but /g/ab is not; equal
// paths count as inside. Both paths must already be resolved.
bool isInside(const fs::path& inner, const fs::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

}  // namespace

std::string escapeHtml(std::string_view text) {
  std::string out;
  // One pass over the input, so the "&" of an added entity isn't escaped again: a<b becomes
  // a&lt;b.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

PublishResult publishGame(const PublishRequest& request, const PackageLimits& limits) {
  std::error_code ec;
  const fs::path game = fs::weakly_canonical(request.gameDir, ec);
  if (ec || !fs::is_directory(game)) throw std::runtime_error(request.gameDir.string() + ": not a folder");
  // weakly_canonical accepts a folder that doesn't exist yet and resolves links in the part that
  // does, which the isInside check relies on.
  const fs::path out = fs::weakly_canonical(fs::absolute(request.outDir), ec);
  if (ec) throw std::runtime_error(request.outDir.string() + ": " + ec.message());
  if (isInside(out, game))
    throw std::runtime_error(request.outDir.string() + ": lies inside the game folder; choose another folder");

  // Everything is read before the first file is written.
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : kEngineFiles) files.emplace_back(name, readEngineFile(request.engineDir, name));
  std::string page = readEngineFile(request.engineDir, kPage);
  const std::string title = escapeHtml(request.title.empty() ? game.filename().string() : request.title);
  for (size_t at; (at = page.find("@TITLE@")) != std::string::npos;) page.replace(at, 7, title);
  files.emplace_back(kPage, page);
  GamePackage package = collectGameFolder(game, limits);
  const std::vector<uint8_t> packed = encodePackage(package);
  files.emplace_back(kPackage, std::string(packed.begin(), packed.end()));

  // The error code isn't consulted; the is_directory check decides, so an existing folder is fine.
  fs::create_directories(out, ec);
  if (!fs::is_directory(out)) throw std::runtime_error(request.outDir.string() + ": cannot make the folder");
  PublishResult result;
  for (const auto& [name, bytes] : files) {
    writeReplacing(out, name, bytes);
    result.written.push_back({name, bytes.size()});
  }
  result.skipped = std::move(package.skipped);
  return result;
}

}  // namespace qm
