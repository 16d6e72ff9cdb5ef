#pragma once
// JSON from a game's files, its nesting bounded: the library parses any
// depth, but prints and compares by recursion, which a file of a million
// brackets would take past the end of the stack.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace qm {

// Far deeper than a state dump or a Tiled map goes.
inline constexpr int kDeepestJson = 512;

class JsonTooDeep : public std::runtime_error {
 public:
  JsonTooDeep() : std::runtime_error("nested deeper than " + std::to_string(kDeepestJson) + " levels") {}
};

// Json::parse with the same `allowExceptions`; throws JsonTooDeep either way.
template <class Json>
Json parseBoundedJson(std::string_view text, bool allowExceptions = true) {
  const typename Json::parser_callback_t bound = [](int depth, typename Json::parse_event_t, Json&) {
    if (depth > kDeepestJson) throw JsonTooDeep();
    return true;
  };
  return Json::parse(text, bound, allowExceptions);
}

}  // namespace qm
