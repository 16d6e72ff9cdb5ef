/*
 * Turns a running game and its platform into bytes and back. Writing puts a header and a zeroed
 * 16-byte slot before the body, then fills the slot with the body's length and checksum. Reading
 * checks the header, length and checksum before it parses the body into a new SavedRun, which can
 * be compared with the game folder and moved into a live Game. The put and take overloads are two
 * halves of one format: there are no tags between fields, so both sides must visit the same
 * fields, with the same widths, in the same order.
 */
#include "harness/save_state.h"

#include <cmath>
#include <type_traits>

#include "core/content_hash.h"
#include "core/program_version.h"
#include "core/state_fields.h"
#include "harness/save_ranges.h"

namespace qm {

namespace {

constexpr uint8_t kMagic[8] = {'Q', 'M', 'S', 'T', 'A', 'T', 'E', 0x1A};
constexpr size_t kLongestVersion = 64;
constexpr size_t kLongestFileName = 1024;
// Far beyond any game; what a count or length asks for must be in the file too.
constexpr size_t kLongestText = 1 << 16;  // a script name, a glyph's text, a menu entry
constexpr size_t kMostReportedProblems = 1 << 24;
constexpr size_t kMostQueuedRealKeys = 1024;
// Read positions inside a script: no script is larger than 4 MiB.
constexpr uint64_t kLargestScriptPosition = uint64_t{4} << 20;
// Clip times are script numbers: finite and 16-bit sized.
constexpr double kLongestClipTime = 1e6;
// The game's tables and the screen: a state is this large and a little more.
constexpr size_t kTypicalSave = 384 << 10;

// Picks out arrays of uint8_t, which the two array overloads move as one block of bytes.
template <typename T>
constexpr bool isByteTable = false;
template <size_t N>
constexpr bool isByteTable<std::array<uint8_t, N>> = true;

// ---- writing -------------------------------------------------------------

void put(SaveWriter& w, int16_t v) { w.number(v); }
void put(SaveWriter& w, char v) { w.u8(static_cast<uint8_t>(v)); }
void put(SaveWriter& w, const std::string& s) { w.text(s); }
void put(SaveWriter& w, const ClipEntry& e) {
  w.real(e.time);
  w.u8(e.frame);
}
void put(SaveWriter& w, const ParticlePoint& p) {
  w.number(p.x);
  w.number(p.y);
}
void put(SaveWriter& w, const KeyboardVector& v) {
  w.number(v.segment);
  w.number(v.offset);
}
void put(SaveWriter& w, const ScriptFileSlot& f) {
  w.u8(f.open ? 1 : 0);
  w.text(f.name);
  // Written as 64-bit numbers whatever the width of size_t is here; the list in take must name the
  // same five members in the same order.
  for (size_t v : {f.nextLine, f.position, f.lineStart, f.linesCountedTo, f.lineAtCounted})
    w.number(static_cast<uint64_t>(v));
}
void put(SaveWriter& w, const TileMap& m) { w.bytes(m.cells); }
// Declared ahead of the array template, which calls put on its elements: argument-dependent lookup
// does not search this unnamed namespace, so a later declaration would not be found.
void put(SaveWriter& w, const Actor& a);
template <typename T, size_t N>
void put(SaveWriter& w, const std::array<T, N>& values) {
  // Picks the bulk call where the element type has one. The bytes must equal those of writing each
  // element alone, because take reads number tables back one element at a time.
  if constexpr (isByteTable<std::array<T, N>>)
    w.bytes(values);
  else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>)
    w.numbers(std::span<const T>(values));
  else if constexpr (std::is_same_v<T, char>)
    w.bytes({reinterpret_cast<const uint8_t*>(values.data()), N});
  else
    for (const T& v : values) put(w, v);
}
// The visiting order of forEachActorField is the order in the file; take runs the same visitor, so
// moving a field there changes the format.
void put(SaveWriter& w, const Actor& a) {
  forEachActorField(a, [&w](std::string_view, const auto& field) { put(w, field); });
}

// takePlatform reads these values back in exactly this order. The queue is the one part whose
// length varies, so its 32-bit count goes first.
void putPlatform(SaveWriter& w, const PlatformSnapshot& p) {
  w.number(p.clockUnits);
  w.number(p.frames);
  w.number(p.seed);
  w.numbers(std::span<const uint64_t>(p.randomWords));
  w.number(p.randomIndex);
  w.bytes(p.video);
  for (const Rgb6& c : p.registers) {
    w.u8(c.r);
    w.u8(c.g);
    w.u8(c.b);
  }
  w.u8(p.port);
  w.number(p.lastProgressUnits);
  w.u8(p.portReadSinceSync ? 1 : 0);
  w.number(static_cast<uint32_t>(p.realKeys.queue.size()));
  w.bytes(p.realKeys.queue);
  for (bool down : p.realKeys.down) w.u8(down ? 1 : 0);
  for (bool changed : p.realKeys.changedSinceRead) w.u8(changed ? 1 : 0);
}

// ---- reading -------------------------------------------------------------

// `where` names the value for messages: "actors[3].direction".
SaveStateError outOfRange(const std::string& where, int64_t value) {
  return SaveStateError(where + " holds " + std::to_string(value) + ", which no game can hold there");
}

// Only 0 and 1 are accepted, the two values the writing side makes from a bool.
bool flag(SaveReader& r, const std::string& where) {
  const uint8_t v = r.u8(where);
  if (v > 1) throw outOfRange(where, v);
  return v == 1;
}

// The name serves both the message and the range table. "partySize" has the range 0 to 3, so 4
// throws, while a composed name such as "actors[3].direction" is not in the table and may hold any
// 16-bit value.
void take(SaveReader& r, const std::string& where, int16_t& v) {
  v = r.number<int16_t>(where);
  if (std::optional<ValueRange> range = savedValueRange(where); range && (v < range->least || v > range->most))
    throw outOfRange(where, v);
}
void take(SaveReader& r, const std::string& where, int32_t& v) { v = r.number<int32_t>(where); }
// Checks a single char; a table of char is read as raw bytes by the array overload and does not
// come through here.
void take(SaveReader& r, const std::string& where, char& v) {
  v = static_cast<char>(r.u8(where));
  if (v != 0 && v != 'd' && v != 'n') throw outOfRange(where, v);  // the day/night state, the only char
}
void take(SaveReader& r, const std::string& where, std::string& s) { s = r.text(kLongestText, where); }
void take(SaveReader& r, const std::string& where, ClipEntry& e) {
  e.time = r.real(where);
  // The finite test is needed beside the limit: a comparison with NaN is false, so NaN would pass
  // the second test alone.
  if (!std::isfinite(e.time) || std::fabs(e.time) > kLongestClipTime)
    throw SaveStateError(where + " holds a clip time no script can give");
  e.frame = r.u8(where);
}
void take(SaveReader& r, const std::string& where, ParticlePoint& p) {
  p.x = r.number<int16_t>(where);
  p.y = r.number<int16_t>(where);
}
void take(SaveReader& r, const std::string& where, KeyboardVector& v) {
  v.segment = r.number<uint16_t>(where);
  v.offset = r.number<uint16_t>(where);
}
void take(SaveReader& r, const std::string& where, ScriptFileSlot& f) {
  // Both script files are closed between passes.
  if (flag(r, where + ".open")) throw SaveStateError(where + " is open, which it never is between two passes");
  f.open = false;
  f.name = r.text(kLongestText, where + ".name");
  for (size_t* v : {&f.nextLine, &f.position, &f.lineStart, &f.linesCountedTo, &f.lineAtCounted}) {
    const uint64_t n = r.number<uint64_t>(where);
    // One past the limit is still accepted: 4194305 passes and 4194306 throws. Testing the 64-bit
    // value first also means the cast below loses nothing where size_t has 32 bits.
    if (n > kLargestScriptPosition + 1) throw outOfRange(where, static_cast<int64_t>(n));
    *v = static_cast<size_t>(n);
  }
}
void take(SaveReader& r, const std::string&, TileMap& m) {
  const std::span<const uint8_t> b = r.bytes(m.cells.size(), "tileMap");
  std::copy(b.begin(), b.end(), m.cells.begin());
}
void take(SaveReader& r, const std::string& where, Actor& a);
template <typename T, size_t N>
void take(SaveReader& r, const std::string& where, std::array<T, N>& values) {
  // Bytes and chars take any value, so there is no range to look up.
  if constexpr (isByteTable<std::array<T, N>> || std::is_same_v<T, char>) {
    const std::span<const uint8_t> b = r.bytes(N, where);
    for (size_t i = 0; i < N; ++i) values[i] = static_cast<T>(b[i]);
  } else if constexpr (std::is_same_v<T, int16_t>) {
    // Looked up once for the table; an entry's name is made only for a message.
    const std::optional<ValueRange> range = savedValueRange(where);
    for (size_t i = 0; i < N; ++i) {
      values[i] = r.number<int16_t>(where);
      if (range && (values[i] < range->least || values[i] > range->most))
        throw outOfRange(where + "[" + std::to_string(i) + "]", values[i]);
    }
  } else {
    // Other element types, int32_t among them, go through their own overload under an indexed
    // name, so that a message can point at the exact entry.
    for (size_t i = 0; i < N; ++i) take(r, where + "[" + std::to_string(i) + "]", values[i]);
  }
}
void take(SaveReader& r, const std::string& where, Actor& a) {
  // Extends the name by the field: "actors[3]" becomes "actors[3].direction".
  forEachActorField(a, [&](std::string_view name, auto& field) { take(r, where + "." + std::string(name), field); });
}

// The virtual time has to come first, as the limits of the frame count and of the last progress
// are worked out from it.
void takePlatform(SaveReader& r, PlatformSnapshot& p) {
  p.clockUnits = r.number<int64_t>("the virtual time");
  p.frames = r.number<uint64_t>("the frame count");
  // Time starts at 0 and each frame takes 100 units; no run gets past a year.
  constexpr int64_t kLongestUnits = int64_t{365} * 24 * 3600 * VirtualClock::kUnitsPerSecond;
  if (p.clockUnits < 0 || p.clockUnits > kLongestUnits) throw outOfRange("the virtual time", p.clockUnits);
  // At 100 units a frame, a time of 250 units has room for 2 frames, so a count of 3 is refused.
  if (p.frames > static_cast<uint64_t>(p.clockUnits / VirtualClock::kUnitsPerFrame))
    throw SaveStateError("the frame count " + std::to_string(p.frames) + " is more than the virtual time holds");
  p.seed = r.number<uint64_t>("the seed");
  for (uint64_t& word : p.randomWords) word = r.number<uint64_t>("the random generator");
  p.randomIndex = r.number<uint64_t>("the random generator");
  // A position equal to the number of words is accepted; it stands just past the last one.
  if (p.randomIndex > p.randomWords.size())
    throw outOfRange("the random generator's position", static_cast<int64_t>(p.randomIndex));
  const std::span<const uint8_t> video = r.bytes(p.video.size(), "the screen");
  std::copy(video.begin(), video.end(), p.video.begin());
  for (Rgb6& c : p.registers) {
    c.r = r.u8("the colour registers");
    c.g = r.u8("the colour registers");
    c.b = r.u8("the colour registers");
    if (c.r > 63 || c.g > 63 || c.b > 63) throw SaveStateError("a colour register holds a component above 63");
  }
  p.port = r.u8("the keyboard port");
  p.lastProgressUnits = r.number<int64_t>("the last progress");
  // The last progress lies in the past or at this moment, never ahead of the clock restored with
  // it.
  if (p.lastProgressUnits < 0 || p.lastProgressUnits > p.clockUnits)
    throw outOfRange("the time of the last delivered key", p.lastProgressUnits);
  p.portReadSinceSync = flag(r, "the keyboard port's read mark");
  const size_t queued = r.count(kMostQueuedRealKeys, 1, "the real keys queued");
  const std::span<const uint8_t> keys = r.bytes(queued, "the real keys queued");
  p.realKeys.queue.assign(keys.begin(), keys.end());
  // The low seven bits are the key and the top bit marks a release, as keyboardInterrupt takes
  // them apart. 0x00 and 0x80 therefore name no key and are refused, while 0x81, the release of
  // key 1, passes.
  for (uint8_t byte : p.realKeys.queue)
    if ((byte & 0x7F) == 0) throw SaveStateError("a queued real key holds no key");
  for (bool& down : p.realKeys.down) down = flag(r, "the real keys held");
  for (bool& changed : p.realKeys.changedSinceRead) changed = flag(r, "the real keys changed");
}

// Body order: the files read, the platform, the pass count, the script problems told, then the
// game state. takeBody follows the same order.
void putBody(SaveWriter& w, const Game& g) {
  const FileReadLog& log = g.run.platform->files().readLog();
  w.number(static_cast<uint32_t>(log.files().size()));
  for (const auto& [name, record] : log.files()) {
    w.text(name);
    w.number(record.size);
    w.number(record.hash);
  }
  putPlatform(w, g.run.platform->snapshot());
  w.number(g.run.passesCompleted);
  w.number(static_cast<uint32_t>(g.run.reportedScriptProblems.size()));
  for (const std::string& where : g.run.reportedScriptProblems) w.text(where);
  // The cast gives the visitor the GameState base; the values kept in g.run are written by hand
  // above.
  forEachStateField(static_cast<const GameState&>(g), [&w](std::string_view, const auto& field, FieldForm = FieldForm::Plain) { put(w, field); });
}

void takeBody(SaveReader& r, SavedRun& run) {
  // 20 is the size of the smallest record: 4 bytes for the length of the name, 8 for the size and
  // 8 for the hash.
  const size_t files = r.count(FileReadLog::kMostFiles, 20, "the game's files");
  for (size_t i = 0; i < files; ++i) {
    std::string name = r.text(kLongestFileName, "a game file's name");
    FileReadRecord record;
    record.size = r.number<uint64_t>("a game file's size");
    record.hash = r.number<uint64_t>("a game file's hash");
    run.gameFiles[std::move(name)] = record;
  }
  takePlatform(r, run.platform);
  Game& g = *run.state;
  g.run.passesCompleted = r.number<uint64_t>("the pass count");
  // This needs the platform already read: a pass count above the frame count is refused.
  if (g.run.passesCompleted > run.platform.frames)
    throw SaveStateError("the pass count " + std::to_string(g.run.passesCompleted) + " is more than the frame count");
  // Each problem takes at least the 4 bytes of its text length.
  const size_t problems = r.count(kMostReportedProblems, 4, "the script problems told");
  for (size_t i = 0; i < problems; ++i) g.run.reportedScriptProblems.insert(r.text(kLongestText, "a script problem told"));
  forEachStateField(static_cast<GameState&>(g), [&r](std::string_view name, auto& field, FieldForm = FieldForm::Plain) {
    take(r, std::string(name), field);
  });
  // A matching checksum shows only that the bytes are those written; bytes left over mean that the
  // fields read here do not account for the whole body.
  if (!r.atEnd()) throw SaveStateError("bytes follow the end of the saved state");
}

}  // namespace

void keepStateInto(const Game& g, std::vector<uint8_t>& out) {
  // Clearing a vector keeps its capacity, so repeated calls with the same vector seldom allocate.
  out.clear();
  SaveWriter w(out);
  w.bytes(kMagic);
  w.number(kSaveFormat);
  w.text(programVersion());
  w.number(uint64_t{0});  // the body's length and checksum, filled in by sealState
  w.number(uint64_t{0});
  putBody(w, g);
}

void sealState(std::vector<uint8_t>& kept) {
  // The magic, the format, the version's length and its text. With a version of 5 characters the
  // slot starts at 8 + 4 + 4 + 5 = 21 and the body at 37.
  const size_t lengthAt = sizeof kMagic + 4 + 4 + programVersion().size();
  const size_t bodyAt = lengthAt + 16;
  // Too short to hold a header, as an empty vector is: left as it is.
  if (kept.size() < bodyAt) return;
  // Built apart and copied over the zeros, so the kept state does not change size.
  std::vector<uint8_t> header;
  SaveWriter h(header);
  h.number(static_cast<uint64_t>(kept.size() - bodyAt));
  h.number(contentHash(std::span<const uint8_t>(kept).subspan(bodyAt)));
  std::copy(header.begin(), header.end(), kept.begin() + static_cast<std::ptrdiff_t>(lengthAt));
}

std::vector<uint8_t> saveState(const Game& g) {
  std::vector<uint8_t> out;
  out.reserve(kTypicalSave);  // one allocation, not a dozen growing ones
  keepStateInto(g, out);
  sealState(out);
  return out;
}

SavedRun readSaveState(std::span<const uint8_t> bytes) {
  // The size test must come first, since std::equal reads eight bytes from the input without
  // knowing where it ends.
  if (bytes.size() < sizeof kMagic || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
    throw SaveStateError("not a saved state of this engine");
  SaveReader r(bytes.subspan(sizeof kMagic));
  SavedRun run;
  run.format = r.number<uint32_t>("the header");
  run.engineVersion = r.text(kLongestVersion, "the header");
  // Tested only after the version is read, so that the message can name the program that wrote the
  // file, and before any field a newer format might lay out differently.
  if (run.format > kSaveFormat)
    throw SaveStateError("saved in format " + std::to_string(run.format) + " by version " + run.engineVersion +
                         "; this program (version " + programVersion() + ") reads format " +
                         std::to_string(kSaveFormat) + " and older");
  if (run.format == 0) throw SaveStateError("saved in format 0, which no program writes");
  const uint64_t length = r.number<uint64_t>("the header");
  const uint64_t checksum = r.number<uint64_t>("the header");
  const size_t left = r.left();
  if (length != left)
    throw SaveStateError(std::string(length > left ? "cut short" : "longer than it should be") + ": its header gives " +
                         std::to_string(length) + " bytes after it, the file holds " + std::to_string(left));
  const std::span<const uint8_t> body = r.bytes(left, "the saved state");
  // Checked before parsing, so a damaged body is reported as damage and not as some odd value in a
  // field.
  if (contentHash(body) != checksum) throw SaveStateError("damaged: its checksum does not match");
  SaveReader bodyReader(body);
  takeBody(bodyReader, run);
  return run;
}

// With three files, one differing gives Changed and all three differing give Another; an empty
// list gives Same.
GameComparison compareWithGame(const SavedRun& run, const GameFiles& files) {
  GameComparison result;
  size_t same = 0;
  // What a hostile list of names may make this read, in all.
  uint64_t budget = uint64_t{256} << 20;
  for (const auto& [name, record] : run.gameFiles) {
    bool unchanged = false;
    try {
      if (record.size > budget) throw SaveStateError("more than the bytes left to compare");
      // Subtracted only after the test above, so the unsigned budget cannot wrap. Three files of
      // 100 MiB leave 56 MiB for the third, which then counts as changed without being read.
      budget -= record.size;
      // One byte over the size saved is enough to see a file grown.
      const std::vector<uint8_t> now = files.readAll(name, static_cast<size_t>(std::min<uint64_t>(record.size, kLargestSave)));
      unchanged = now.size() == record.size && contentHash(now) == record.hash;
    } catch (const std::exception&) {
      // gone, grown or unreadable: changed
    }
    if (unchanged)
      ++same;
    else
      result.changed.push_back(name);
  }
  if (result.changed.empty()) return result;
  result.kind = same == 0 ? GameComparison::Another : GameComparison::Changed;
  return result;
}

void restoreSavedRun(Game& g, SavedRun&& run) {
  // The saved run's counts come back with empty caches; this run's platform and trace stay.
  Platform* const platform = g.run.platform;
  ScriptTrace* const trace = g.run.scriptTrace;
  // This overwrites g.run as well, which is why both pointers are set aside first and put back
  // after.
  g = std::move(*run.state);
  g.run.platform = platform;
  g.run.scriptTrace = trace;
  // The platform snapshot is a separate member of the SavedRun, so it is still whole after the
  // state has been moved out.
  platform->restore(run.platform);
}

}  // namespace qm
