/*
 * Moves saved states between disk and memory and derives the name a game's saves are filed under.
 * Loading checks the file's kind and size before reading it, then passes the bytes to
 * readSaveState; writing makes the folder first and goes through the atomic writer. Errors on both
 * ways are given the file's path, so a caller can print them as they are.
 */
#include "harness/save_files.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "core/content_hash.h"
#include "files/atomic_writer.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

SaveStateError fileError(const fs::path& path, const std::string& problem) {
  return SaveStateError(path.string() + ": " + problem);
}

}  // namespace

std::vector<uint8_t> readSaveFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) throw fileError(path, "cannot read the saved state (" + ec.message() + ")");
  // Looked at before it is opened: a FIFO named as the save does not hold the run up.
  if (!fs::is_regular_file(status)) throw fileError(path, "not a regular file");
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) throw fileError(path, "cannot read the saved state (" + ec.message() + ")");
  // Must come before the buffer is made, since the buffer takes its length from this size.
  if (size > kLargestSave) throw fileError(path, "larger than any saved state (" + std::to_string(size) + " bytes)");
  std::ifstream in(path, std::ios::binary);
  // A file that grows meanwhile is read no further than its size when looked at.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank meanwhile is no error at this point: if 100 bytes were expected and 60
  // came, the stream is at its end and the buffer is cut to 60. A file that could not be opened
  // fails without reaching an end, and throws.
  if (!in && !in.eof()) throw fileError(path, "cannot read the saved state");
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

SavedRun loadSaveFile(const fs::path& path) {
  // Outside the try, because its errors name the file already and would otherwise carry the path
  // twice.
  const std::vector<uint8_t> bytes = readSaveFile(path);
  try {
    return readSaveState(bytes);
  } catch (const SaveStateError& e) {
    throw fileError(path, e.what());
  }
}

void writeSaveFile(const fs::path& path, std::span<const uint8_t> bytes) {
  try {
    // A bare file name has no folder to make. The error code is not looked at: if the folder is
    // still missing, the write below fails and reports it.
    if (path.has_parent_path()) {
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
    }
    writeFileAtomically(path, bytes, SpecialTargets::WriteInto);
  } catch (const WriteError& e) {
    // The WriteError stays nested inside, for a caller that wants the cause.
    std::throw_with_nested(std::runtime_error(path.string() + ": cannot write the saved state (" + e.what() + ")"));
  }
}

std::string gameSaveId(const fs::path& gameDir) {
  std::error_code ec;
  // Makes different spellings of one folder, relative or through links, give the same name and
  // hash. If that fails, the path is used as given.
  fs::path canonical = fs::weakly_canonical(fs::absolute(gameDir, ec), ec);
  if (ec) canonical = gameDir;
  std::string name = canonical.filename().string();
  // A path that ends in a separator has an empty last part: "/games/demo/" takes "demo" from its
  // parent.
  if (name.empty()) name = canonical.parent_path().filename().string();
  std::string slug;
  // A run of other characters becomes one "-", and none is put at the front. "My Game!" grows to
  // "my-game-", and the loop below drops the last dash. Bytes outside ASCII count as other
  // characters.
  for (char ch : name) {
    const char c = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (kept && slug.size() < 32) slug += c;
    if (!kept && !slug.empty() && slug.back() != '-' && slug.size() < 32) slug += '-';
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  if (slug.empty()) slug = "game";
  const std::string text = canonical.string();
  const uint64_t hash = contentHash({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  char digits[9];
  // The low 32 bits as eight digits, zero-padded, plus the closing null fill the nine characters
  // exactly.
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash & 0xFFFFFFFFu));
  return slug + "-" + digits;
}

std::string numberedSlot(int slot) { return "slot" + std::to_string(slot) + ".qmstate"; }

}  // namespace qm
