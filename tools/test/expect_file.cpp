/*
 * Reads a test's expectations, finds the named fields in a state dump and writes their values
 * anew. Parsing keeps the original lines and, for each expected field, the index of its line. An
 * update can therefore replace just those lines and leave comments, blank lines, run options and
 * file names in place. Field paths are resolved by one function for both updates and default
 * texts.
 */
#include "expect_file.h"

#include <charconv>
#include <set>
#include <stdexcept>

#include "core/printable_text.h"
#include "harness/bounded_json.h"

namespace qm::gametest {

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// A file --update may write and the tests may read: a name without a folder.
bool plainName(std::string_view name, std::string_view ending) {
  // The name must be longer than its ending, so ".png" alone is refused, and so is one with a
  // leading dot, a slash or backslash, or characters that printableText would change.
  return name.size() > ending.size() && name.ends_with(ending) && name.front() != '.' &&
         name.find_first_of("/\\") == std::string_view::npos && printableText(name) == name;
}

// A final newline adds no empty line: "a\n" and "a" both give one line. Updating can thus end each
// line with a newline without the file growing on every run.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The line "FIELD = VALUE" with the value written anew.
std::string fieldLine(std::string_view field, const Json& value) {
  // The indent of -1 keeps the value on one line, as the parser needs, and the replace handler
  // keeps invalid UTF-8 from throwing.
  return std::string(field) + " = " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Follows a path one step at a time: "state.actors[0].tileX" goes through the key "state", the key
// "actors", index 0 and the key "tileX". The result points into dump and lives no longer than it
// does; null means a step did not fit. A key that itself holds a dot or "[" cannot be reached.
const Json* fieldOf(const Json& dump, std::string_view field) {
  const Json* at = &dump;
  while (!field.empty()) {
    if (field.front() == '[') {
      const size_t close = field.find(']');
      if (close == std::string_view::npos || !at->is_array()) return nullptr;
      size_t index = 0;
      const std::string_view digits = field.substr(1, close - 1);
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // The digits must fill the brackets completely, so "[]", "[-1]" and "[1x]" all give null, as
      // does an index past the end.
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index >= at->size())
        return nullptr;
      at = &(*at)[index];
      field.remove_prefix(close + 1);
      if (field.starts_with('.')) field.remove_prefix(1);
      continue;
    }
    const size_t end = field.find_first_of(".[");
    const std::string name(field.substr(0, end));
    // The key is tested first because the const operator[] of the JSON library must not be given a
    // missing key.
    if (name.empty() || !at->is_object() || !at->contains(name)) return nullptr;
    at = &(*at)[name];
    // Stops in front of the dot or bracket: a dot is dropped next, while a bracket stays for the
    // index branch.
    field.remove_prefix(end == std::string_view::npos ? field.size() : end);
    if (field.starts_with('.')) field.remove_prefix(1);
  }
  return at;
}

ExpectFile parseExpectFile(std::string_view text, const std::string& fileName) {
  ExpectFile file;
  file.lines = splitLines(text);
  std::set<std::string> named;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const std::string_view line = trimmed(file.lines[i]);
    if (line.empty() || line.front() == '#') continue;
    // Throws every time, so the code after a call can rely on the condition that was checked.
    // Lines are counted from 1 in messages but from 0 in i.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(printableName(fileName) + ":" + std::to_string(i + 1) + ": " + why);
    };
    // The first "=" divides the line, so a quoted text in the value may hold more of them.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) fail("expected FIELD = VALUE");
    const std::string field(trimmed(line.substr(0, equals)));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (field.empty()) fail("no field before the =");
    // Covers screenshot, dump and the run options as well as dump fields, so none of them can be
    // given twice.
    if (!named.insert(field).second) fail(printableText(field) + " is named twice");
    if (field == "screenshot" || field == "dump") {
      if (!plainName(value, field == "screenshot" ? ".png" : ".json"))
        fail(field + ": expected a file name in tests/ ending in " + (field == "screenshot" ? ".png" : ".json") +
             ", found \"" + printableText(value) + "\"");
      (field == "screenshot" ? file.screenshot : file.dump) = std::string(value);
      continue;
    }
    if (field.starts_with("--")) {
      if (field != "--until-ms" && field != "--frames" && field != "--seed")
        fail(printableText(field) + ": a test's run takes only --until-ms, --frames and --seed");
      if (value.empty() || value.find_first_not_of("0123456789.") != std::string_view::npos)
        fail(field + ": expected a number, found \"" + printableText(value) + "\"");
      // Option and value become two separate arguments: "--seed = 7" adds "--seed" and "7".
      file.runArguments.insert(file.runArguments.end(), {field, std::string(value)});
      continue;
    }
    Json parsed;
    try {
      parsed = parseBoundedJson<Json>(value, false);
    } catch (const JsonTooDeep& e) {
      fail(printableText(field) + ": the value is " + e.what());
    }
    // A value that does not parse comes back discarded, so it must be caught before it is stored
    // as an expectation.
    if (parsed.is_discarded())
      fail(printableText(field) + ": the value is not JSON (texts go in double quotes): " + printableText(value));
    file.fields.push_back({field, std::move(parsed), i});
  }
  return file;
}

namespace {

// The fields --update adds to a test that names none.
std::string defaultFields(const Json& dump) {
  // Fields the dump lacks are skipped here, whereas an update throws for a missing field that the
  // test names.
  std::string text;
  for (const char* field : {"exit", "passes", "state.actors[0].tileX", "state.actors[0].tileY", "state.scriptName",
                            "state.textBoxOpen", "state.lokal"})
    if (const Json* value = fieldOf(dump, field)) text += fieldLine(field, *value) + "\n";
  return text;
}

}  // namespace

// Works on a copy of the lines, and a missing field throws before any text is returned. Lines come
// out ending in LF even if they were read with CR LF. The default fields are appended only when
// the test names neither a field nor a dump file.
std::string updatedExpectText(const ExpectFile& file, const Json& dump) {
  std::vector<std::string> lines = file.lines;
  for (const Expectation& e : file.fields) {
    const Json* value = fieldOf(dump, e.field);
    if (!value) throw std::runtime_error("the state dump has no field " + printableText(e.field));
    lines[e.line] = fieldLine(e.field, *value);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return file.fields.empty() && !file.dump ? text + defaultFields(dump) : text;
}

std::string defaultExpectText(const Json& dump) {
  return "# What this test's run must end with: FIELD = VALUE in the state dump's names\n"
         "# (quillmarsh-test --update writes the values anew).\n" +
         defaultFields(dump);
}

}  // namespace qm::gametest
