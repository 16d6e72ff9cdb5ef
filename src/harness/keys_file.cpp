/*
 * Translates between the text of a keys file and key events, in both directions. Both readers cut
 * their input into lines and feed them in order to one KeysParser, which counts lines, collects
 * the script and puts the file name and line number on errors. parseKeysText works on text already
 * in memory; readKeysFile reads in chunks, joins lines split between them and treats the
 * unfinished last line of a recording specially. The writing side, keysLine with msText and
 * keyWord, uses the same key tables as the parser.
 */
#include "harness/keys_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/decimal_text.h"
#include "core/lower_case.h"
#include "core/printable_text.h"

namespace qm {

namespace {

// Names must be in lower case, because keyCode lowers the word before comparing.
struct KeyName {
  std::string_view name;
  uint8_t make;
};

// Set-1 make codes of the named keys; letters and digits come from kLetters
// and the digit row below.
constexpr KeyName kNames[] = {
    {"esc", 1},     {"ctrl", 29},  {"alt", 56},  {"lshift", 42},  {"rshift", 54},
    {"space", 57},  {"enter", 28}, {"f5", 63},   {"up", 72},      {"down", 80},
    {"left", 75},   {"right", 77}, {"kpminus", 74}, {"kpplus", 78},
};
// Indexed by the letter's distance from 'a': c is entry 2, make code 46.
constexpr std::array<uint8_t, 26> kLetters = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// Digit d has make code d + 1, except 0, which is 11.
constexpr uint8_t digitCode(char d) { return d == '0' ? 11 : static_cast<uint8_t>(d - '0' + 1); }

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Splits at spaces and tabs. The results point into the caller's text and are valid only as long
// as it is.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // After trailing blanks nothing is left to take, and no empty word is added.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

}  // namespace

// Digits are required on both sides of a point, so ".5", "5.", "-5" and "1.2.3" are all refused
// before any conversion.
std::optional<double> decimalMs(std::string_view word) {
  size_t dot = word.find('.');
  std::string_view whole = word.substr(0, dot);
  if (!allDigits(whole)) return std::nullopt;
  if (dot != std::string_view::npos && !allDigits(word.substr(dot + 1))) return std::nullopt;
  const std::optional<DecimalValue> parsed = parsePlainDecimal(word);
  // Written as a negated <= so that a NaN would be refused as well.
  if (!parsed || parsed->outOfRange || !(parsed->value <= kLongestMs)) return std::nullopt;
  return parsed->value;
}

namespace {

// Says what is wrong but not where; KeysParser::line catches it and adds the place.
class LineError {
 public:
  explicit LineError(std::string what) : what_(std::move(what)) {}
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

}  // namespace

// One digit names a key and is tried before make codes: "5" gives code 6, while "05" gives code 5,
// which is the 4 key.
std::optional<uint8_t> keyCode(std::string_view word) {
  const std::string w = lowerCased(word);
  for (const KeyName& k : kNames)
    if (w == k.name) return k.make;
  if (w.size() == 1 && w[0] >= 'a' && w[0] <= 'z') return kLetters[static_cast<size_t>(w[0] - 'a')];
  if (w.size() == 1 && w[0] >= '0' && w[0] <= '9') return digitCode(w[0]);
  if (allDigits(w)) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (ec == std::errc() && end == w.data() + w.size() && value >= 1 && value <= 127)
      return static_cast<uint8_t>(value);
  }
  return std::nullopt;
}

// The inverse of keyCode for 1..127. Codes 1 to 11 are esc and the digit keys, so a code written
// as a number has at least two digits and is not read back as a digit key.
std::string keyWord(uint8_t makeCode) {
  for (const KeyName& k : kNames)
    if (k.make == makeCode) return std::string(k.name);
  for (size_t i = 0; i < kLetters.size(); ++i)
    if (kLetters[i] == makeCode) return std::string(1, static_cast<char>('a' + i));
  for (char d = '0'; d <= '9'; ++d)
    if (digitCode(d) == makeCode) return std::string(1, d);
  return std::to_string(makeCode);
}

// With seven units to the ms, 100 units are 14 whole and 2 left over; 2 * 1000 / 7 is 285, giving
// "14.285".
std::string msText(int64_t units) {
  const int64_t whole = units / VirtualClock::kUnitsPerMs;
  const int64_t rest = units % VirtualClock::kUnitsPerMs;
  std::string text = std::to_string(whole);
  if (rest != 0) {
    char thousandths[8];
    std::snprintf(thousandths, sizeof thousandths, ".%03d", static_cast<int>(rest * 1000 / VirtualClock::kUnitsPerMs));
    text += thousandths;
  }
  return text;
}

// The high bit marks a release and the other seven are the make code: 700 units and byte 0x9E give
// "100 up a".
std::string keysLine(int64_t units, uint8_t byte) {
  return msText(units) + ((byte & 0x80) ? " up " : " down ") + keyWord(static_cast<uint8_t>(byte & 0x7F));
}

namespace {

// Takes the file line by line, as it is read.
class KeysParser {
 public:
  // The file's name and words reach the terminal made printable.
  explicit KeysParser(const std::string& fileName) : fileName_(printableName(fileName)) {}

  void line(std::string_view line) {
    // Counted before anything is skipped, so blank and comment lines keep the numbers in messages
    // right.
    ++lineNumber_;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // words() does not treat CR as a blank, so in a CR LF file it would stick to the key name and
    // make it unknown.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      take(words(line));
    } catch (const LineError& e) {
      throw KeysFileError(fileName_ + ":" + std::to_string(lineNumber_) + ": " + printableText(e.what()));
    }
  }
  KeysScript& script() { return script_; }

 private:
  void take(const std::vector<std::string_view>& w) {
    if (w.empty()) return;
    if (lowerCased(w[0]) == "seed") {
      if (w.size() != 2) throw LineError("expected \"seed N\"");
      uint64_t seed = 0;
      auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), seed);
      if (!allDigits(w[1]) || ec != std::errc() || p != w[1].data() + w[1].size())
        throw LineError("the seed \"" + std::string(w[1]) + "\" is not a whole number 0..18446744073709551615");
      // Lines are numbered from 1, so 0 stands for "no seed yet".
      if (seedLine_ != 0) throw LineError("a second seed (the first is on line " + std::to_string(seedLine_) + ")");
      seedLine_ = lineNumber_;
      script_.seed = seed;
      return;
    }
    if (w.size() != 3) throw LineError("expected \"seed N\", \"T down KEY\" or \"T up KEY\"");
    std::optional<double> ms = decimalMs(w[0]);
    if (!ms) throw LineError("the time \"" + std::string(w[0]) + "\" is not a decimal number of milliseconds");
    const std::string edge = lowerCased(w[1]);
    if (edge != "down" && edge != "up")
      throw LineError("expected \"down\" or \"up\" after the time, found \"" + std::string(w[1]) + "\"");
    std::optional<uint8_t> make = keyCode(w[2]);
    // A number reaches this point only when its value is out of range, such as "200" or "00", and
    // gets a clearer message than an unknown name.
    if (!make && allDigits(w[2]) && w[2].size() > 1)
      throw LineError("the make code " + std::string(w[2]) + " is outside 1..127");
    if (!make)
      throw LineError("unknown key \"" + std::string(w[2]) +
                      "\" (a make code 1..127 or a name such as esc, ctrl, up, a, 5)");
    // Events are added in file order; the times are not checked against each other here.
    script_.keys.push_back({*ms, static_cast<uint8_t>(edge == "up" ? (*make | 0x80) : *make)});
  }

  std::string fileName_;
  KeysScript script_;
  size_t seedLine_ = 0;
  size_t lineNumber_ = 0;
};

}  // namespace

KeysScript parseKeysText(std::string_view text, const std::string& fileName) {
  KeysParser parser(fileName);
  size_t pos = 0;
  // Text ending in a newline gives no extra empty line, and a last line without one is parsed like
  // the rest, even in a recording.
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    parser.line(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return std::move(parser.script());
}

KeysScript readKeysFile(const std::filesystem::path& path) {
  const std::string shown = printableName(path.string());
  std::ifstream in(path, std::ios::binary);
  if (!in) throw KeysFileError(shown + ": cannot read the keys file (" + std::strerror(errno) + ")");
  KeysParser parser(path.string());
  std::string pending;  // the start of a line not yet ended
  char chunk[65536];
  size_t lines = 0;
  bool recording = false;
  auto take = [&](std::string_view line) {
    // Only the first line decides whether this is a recording; a CR at its end is ignored in the
    // comparison.
    if (++lines == 1) recording = line.substr(0, line.find_last_not_of('\r') + 1) == kRecordingHeader;
    parser.line(line);
  };
  // The last, shorter read sets the fail state although it delivered bytes; without the gcount
  // test the file's tail would be lost.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    std::string_view piece(chunk, static_cast<size_t>(in.gcount()));
    for (size_t end; (end = piece.find('\n')) != std::string_view::npos; piece.remove_prefix(end + 1)) {
      if (pending.empty()) {
        take(piece.substr(0, end));
      } else {
        // The first line end in this piece completes the line begun in earlier ones; later lines
        // are taken straight from the chunk without copying.
        pending.append(piece.substr(0, end));
        take(pending);
        pending.clear();
      }
    }
    pending.append(piece);
    // Keeps a file without line ends from piling up in memory. The unfinished line is not counted
    // yet, hence lines + 1.
    if (pending.size() > kLongestKeysLine)
      throw KeysFileError(shown + ":" + std::to_string(lines + 1) + ": a line longer than " +
                          std::to_string(kLongestKeysLine) + " bytes");
  }
  // The loop ends alike at the end of the file and on a read error, so this comes first: a failed
  // read must not pass for a cut recording.
  if (in.bad()) throw KeysFileError(shown + ": cannot read the keys file");
  // A cut line can still look valid: "1500 down 87" cut to "1500 down 8" would press the 8 key.
  if (!pending.empty() && recording) {
    parser.script().warnings.push_back(shown + ":" + std::to_string(lines + 1) +
                                       ": the recording ends in a cut line, left out");
  } else if (!pending.empty()) {
    parser.line(pending);
  }
  return std::move(parser.script());
}

// Looks for byte 1, the press; a release of Esc is 0x81 and does not count.
bool pressesEsc(const KeysScript& script) {
  for (size_t i = 0; i < script.keys.size(); ++i)
    if (script.keys.byte(i) == 1) return true;
  return false;
}

}  // namespace qm
