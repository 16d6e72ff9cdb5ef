#pragma once
// A test's expectations, tests/NAME.expect: one `FIELD = VALUE` a line in the
// state dump's own names and JSON text, such as `state.actors[0].tileX = 12`
// or `exit = "esc"`; `screenshot = NAME.png` and `dump = NAME.json` name a
// picture of the end and a whole dump beside it; `--until-ms = T`,
// `--frames = N` and `--seed = N` are options of the run, for keys that do
// not end it or carry no seed; '#' starts a comment line.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::gametest {

using Json = nlohmann::ordered_json;

struct Expectation {
  std::string field;  // "state.actors[0].tileX"
  Json value;
  size_t line = 0;  // 0-based index into ExpectFile::lines
};

struct ExpectFile {
  std::vector<std::string> lines;  // as written, comments included
  std::vector<Expectation> fields;
  std::optional<std::string> screenshot;  // a plain file name in tests/
  std::optional<std::string> dump;
  std::vector<std::string> runArguments;  // "--until-ms", "60000", ...
};

// Throws std::runtime_error "NAME:LINE: what is wrong" for a line that is
// neither a comment nor FIELD = VALUE, a value that is not JSON, a field
// named twice, a picture or dump name that is not a plain name in tests/ or
// an option of the run other than the three, or not a number.
ExpectFile parseExpectFile(std::string_view text, const std::string& fileName);

// The value of a field of the dump, or nothing when it has no such field.
const Json* fieldOf(const Json& dump, std::string_view field);

// The file with every field's value taken from `dump`, comments and order kept.
std::string updatedExpectText(const ExpectFile& file, const Json& dump);

// The expectations --update writes for a test that has none yet.
std::string defaultExpectText(const Json& dump);

}  // namespace qm::gametest
