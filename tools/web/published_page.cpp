/*
 * Builds the page for one game and writes it into a folder, a zip or both. publishGame checks the
 * places, loads the engine's files, the filled templates and the icon into one list of names and
 * bytes, and has the game folder listed; the writers then share that list and the listing. The
 * game's own files are not held in memory: writePackage reads them while a writer runs. Both
 * writers stage their output and commit it at the end, and turn a WriteError into a
 * std::runtime_error that names the place.
 */
#include "published_page.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/lower_case.h"
#include "core/printable_text.h"
#include "files/atomic_writer.h"
#include "files/program_path.h"
#include "files/system_calls.h"
#include "zip_archive.h"

// Where the browser engine lies relative to the folder of the installed program.
#ifndef QM_WEB_FROM_BINDIR
#define QM_WEB_FROM_BINDIR "../share/quillmarsh/web"
#endif

namespace qm {

namespace fs = std::filesystem;

namespace {

// Copied as they are; the filled ones get the game's title and the limit.
constexpr const char* kEngineFiles[] = {"quillmarsh.js", "quillmarsh.wasm", "page.js", "page.css"};
constexpr const char* kFilledFiles[] = {"index.html", "game_package.js"};
constexpr const char* kIcon = "favicon.png";
constexpr const char* kPackage = "game.pack";
// What every page this tool writes says in its head, so that a later run
// knows the folder's index.html for its own.
constexpr std::string_view kGenerator = "<meta name=\"generator\" content=\"quillmarsh-web\">";
// Bounds what readSmallFile takes into memory, since it loads the whole file.
constexpr uint64_t kLargestEngineFile = 64ull << 20;
constexpr uint64_t kLargestIcon = 1ull << 20;
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::string shown(const fs::path& path) { return printableName(path.string()); }

// The parameter missing is the text of the error when path is no regular file, so callers can say
// what was expected there.
std::string readSmallFile(const fs::path& path, uint64_t largest, const std::string& missing) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error(shown(path) + ": " + missing);
  // On failure file_size gives the largest value of its type, so a file that vanished since the
  // line above also stops here.
  if (fs::file_size(path, ec) > largest) throw std::runtime_error(shown(path) + ": too large");
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) throw std::runtime_error(shown(path) + ": cannot read");
  return bytes;
}

std::string readEngineFile(const fs::path& dir, const char* name) {
  return readSmallFile(dir / name, kLargestEngineFile,
                       "no browser engine here (make web builds it, quillmarsh-web --engine names it)");
}

// The game's own icon.png at its top (any case), else the engine's. It is
// the game's file like any other: a link or a file of several names is refused.
std::string pageIcon(const fs::path& game, const fs::path& engine) {
  std::error_code ec;
  for (fs::directory_iterator it(game, ec), end; !ec && it != end; it.increment(ec)) {
    if (lowerCased(it->path().filename().string()) != kGameIcon) continue;
    sys::Entry st;
    if (sys::entryAt(it->path(), false, st) != 0 || !S_ISREG(st.mode) || st.links != 1)
      throw std::runtime_error(shown(it->path()) + ": the page's icon must be a plain file of one name");
    const std::string icon = readSmallFile(it->path(), kLargestIcon, "not a plain file");
    // The length is tested first: std::equal walks all eight signature bytes and would run past
    // the end of a shorter file.
    if (icon.size() < sizeof kPngSignature || !std::equal(std::begin(kPngSignature), std::end(kPngSignature),
                                                           reinterpret_cast<const uint8_t*>(icon.data())))
      throw std::runtime_error(shown(it->path()) + ": the page's icon must be a PNG picture");
    return icon;
  }
  return readEngineFile(engine, kIcon);
}

// Compares whole path components, so /g/game/out is inside /g/game but /g/game2 is not, as a plain
// text prefix would claim. A folder counts as inside itself. Both paths must be absolute and
// resolved beforehand, as publishGame does.
bool isInside(const fs::path& inner, const fs::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

// Covers the names writeFolder puts into the folder. A file added to the page must be known here
// too, or the next run would take its own output for the user's and refuse the folder.
bool isPageFile(const std::string& name) {
  auto is = [&](const char* n) { return name == n; };
  return std::any_of(std::begin(kEngineFiles), std::end(kEngineFiles), is) ||
         std::any_of(std::begin(kFilledFiles), std::end(kFilledFiles), is) || name == kIcon || name == kPackage;
}

// A folder that holds anything but an earlier page of this tool (and the
// writer's leftovers) is the user's: refused unless forced.
void checkOurs(const fs::path& out, const std::string& asked) {
  std::vector<std::string> others;
  std::error_code ec;
  for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (isWriterTemporary(name)) continue;
    // symlink_status does not follow links, so a link with a page file's name counts as foreign.
    // The name is enough for the other page files; index.html must also carry the generator tag,
    // because a folder of someone else's may well hold a file of that name.
    const bool ours = isPageFile(name) && it->symlink_status(ec).type() == fs::file_type::regular &&
                      (name != "index.html" ||
                       readSmallFile(it->path(), kLargestEngineFile, "").find(kGenerator) != std::string::npos);
    if (!ours) others.push_back(printableName(name));
  }
  if (ec) throw std::runtime_error(asked + ": cannot read the folder: " + ec.message());
  if (others.empty()) return;
  // Directory order is unspecified; sorting keeps the message the same from run to run. With seven
  // foreign files it lists five and ends in "and 2 more".
  std::sort(others.begin(), others.end());
  std::string list;
  for (size_t i = 0; i < others.size() && i < 5; ++i) list += (i ? ", " : "") + others[i];
  if (others.size() > 5) list += " and " + std::to_string(others.size() - 5) + " more";
  throw std::runtime_error(asked + ": holds files quillmarsh-web did not write (" + list +
                           "); choose an empty folder, or --force to write beside them");
}

std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void writeFolder(const fs::path& out, const std::string& asked, bool force,
                 const std::vector<std::pair<std::string, std::string>>& files, const GamePackage& package,
                 PublishResult& result) {
  std::error_code ec;
  fs::create_directories(out, ec);
  // The error code of create_directories is not looked at; what counts is that a folder stands
  // here now, made or found.
  if (!fs::is_directory(out)) throw std::runtime_error(asked + ": cannot make the folder");
  if (!force) checkOurs(out, asked);
  StagedWrites writes(SpecialTargets::Refuse);
  // The compressed size is not known ahead, so it is summed as the pieces pass and read after the
  // commit.
  uint64_t packed = 0;
  try {
    for (const auto& [name, bytes] : files) writes.add(out / name, bytesOf(bytes));
    writes.add(out / kPackage, [&](const StagedWrites::ByteSink& sink) {
      writePackage(package, [&](std::span<const uint8_t> piece) {
        packed += piece.size();
        sink(piece);
      });
    });
    writes.commit();
  } catch (const WriteError& e) {
    // A WriteError without a target concerns the folder as a whole.
    const fs::path where = e.target().empty() ? out : e.target();
    throw std::runtime_error(shown(where) + ": cannot write: " + e.what());
  }
  for (const auto& [name, bytes] : files) result.written.push_back({(out / name).string(), bytes.size()});
  result.written.push_back({(out / kPackage).string(), packed});
}

void writeZip(const fs::path& zip, const std::vector<std::pair<std::string, std::string>>& files,
              const GamePackage& package, PublishResult& result) {
  StagedWrites writes(SpecialTargets::WriteInto);
  uint64_t size = 0;
  try {
    writes.add(zip, [&](const StagedWrites::ByteSink& sink) {
      // ZipArchive keeps a reference to its sink, not a copy, so this must be a named Sink that
      // outlives the archive. A lambda passed directly would be converted to a temporary that is
      // gone after the constructor.
      const ZipArchive::Sink counted = [&](std::span<const uint8_t> piece) {
        size += piece.size();
        sink(piece);
      };
      ZipArchive archive(counted);
      for (const auto& [name, bytes] : files) archive.addDeflated(name, bytesOf(bytes));
      // The package is already a zlib stream and its size is unknown until it has been written, so
      // it is stored and not deflated again.
      archive.addStreamed(kPackage, [&](const ZipArchive::Sink& into) { writePackage(package, into); });
      archive.finish();
    });
    writes.commit();
  } catch (const WriteError& e) {
    throw std::runtime_error(shown(zip) + ": cannot write: " + e.what());
  }
  result.written.push_back({zip.string(), size});
}

// The title and description as text and attribute values of the page.
std::string escapeHtml(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Working character by character keeps the ampersands of the replacements from being escaped
    // again. Both kinds of quote are replaced so that a value cannot end an attribute early.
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

// `text` with every @NAME@ of `values` replaced, in one pass: nothing put in is looked at again.
std::string filledIn(std::string_view text, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('@', at);
    if (open == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const size_t close = text.find('@', open + 1);
    const auto value = close == std::string_view::npos ? values.end()
                       : std::find_if(values.begin(), values.end(), [&](const auto& v) {
                           return v.first == text.substr(open + 1, close - open - 1);
                         });
    // An unknown name keeps its first '@' and the search resumes right after it, not after the
    // second, which may open a real name. With TITLE as Frog, "a@b @TITLE@" first tries "b ",
    // keeps that '@', then finds TITLE and gives "a@b Frog".
    if (value == values.end()) {
      out += '@';
      at = open + 1;
    } else {
      out += value->second;
      at = close + 1;
    }
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

}  // namespace

// A program in /usr/bin with the default setting gives /usr/share/quillmarsh/web. The path is
// tidied as text, without looking at the disk; when the program's own path is unknown it stays
// relative to the current folder.
fs::path installedEngineDir() {
  const fs::path program = programPath().value_or(fs::path());
  return (program.parent_path() / QM_WEB_FROM_BINDIR).lexically_normal();
}

PublishResult publishGame(const PublishRequest& request, const PackageLimits& limits) {
  std::error_code ec;
  const std::string asked = shown(request.outDir), askedGame = shown(request.gameDir);
  // Resolved so that links cannot hide that a target lies inside the game, and so that a game
  // given as "." still has a folder name to use as the title.
  const fs::path game = fs::weakly_canonical(request.gameDir, ec);
  if (ec || !fs::is_directory(game)) throw std::runtime_error(askedGame + ": not a folder");
  for (const fs::path& target : {request.outDir, request.zipFile}) {
    // A pipe or device (/dev/stdout) is written into, whatever its path resolves to.
    if (target.empty() || isStreamTarget(target)) continue;
    // The target may not exist yet, which weakly_canonical allows; absolute comes first because a
    // relative path with no existing part would stay relative and not compare with game.
    const fs::path where = fs::weakly_canonical(fs::absolute(target), ec);
    if (ec) throw std::runtime_error(shown(target) + ": " + ec.message());
    if (isInside(where, game))
      throw std::runtime_error(shown(target) + ": lies inside the game folder; choose another place");
  }

  // Everything is read and checked before the first file is written.
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : kEngineFiles) files.emplace_back(name, readEngineFile(request.engineDir, name));
  const std::string title = request.title.empty() ? game.filename().string() : request.title;
  const std::string description =
      request.description.empty() ? title + ": a game to play in the browser" : request.description;
  const std::vector<std::pair<std::string, std::string>> values = {
      {"TITLE", escapeHtml(title)},
      {"DESCRIPTION", escapeHtml(description)},
      {"LARGEST_PACKAGE", std::to_string(limits.bytes)}};
  for (const char* name : kFilledFiles) files.emplace_back(name, filledIn(readEngineFile(request.engineDir, name), values));
  files.emplace_back(kIcon, pageIcon(game, request.engineDir));
  GamePackage package = collectGameFolder(game, request.rules, limits);

  // The zip goes after the folder: a place it cannot be written stops the run before either.
  if (!request.zipFile.empty())
    if (const std::string problem = outputProblem(request.zipFile, SpecialTargets::WriteInto); !problem.empty())
      throw std::runtime_error(shown(request.zipFile) + ": cannot write: " + problem);
  PublishResult result;
  if (!request.outDir.empty()) writeFolder(request.outDir, asked, request.force, files, package, result);
  // The folder is already committed by now, so an error while writing the zip leaves the finished
  // folder in place.
  if (!request.zipFile.empty()) writeZip(request.zipFile, files, package, result);
  result.skipped = std::move(package.skipped);
  return result;
}

}  // namespace qm
