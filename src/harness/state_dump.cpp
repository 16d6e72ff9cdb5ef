/*
 * Builds one JSON object from a finished run and returns it as text or writes it to a file. The
 * fieldJson overloads turn each value into JSON by its type, and the state and actor visitors
 * supply the names and the order. The ordered JSON type keeps keys as they were inserted, so the
 * output follows the visiting order. The tile map is left out of the state object and stored
 * beside it. Nothing here changes the game or its platform.
 */
#include "harness/state_dump.h"

#include <exception>
#include <span>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/state_fields.h"
#include "files/atomic_writer.h"
#include "platform/platform.h"

namespace qm {

using Json = nlohmann::ordered_json;

namespace {

// Bytes as Latin-1 text, so that every byte, zero included, survives.
std::string latin1(std::string_view bytes) {
  // The JSON library refuses to dump invalid UTF-8, so bytes from 0x80 up become two-byte
  // sequences: 0xE9 is written as 0xC3 0xA9.
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

template <size_t N>
std::string text(const FixedText<N>& t) {
  return latin1(view(t));
}

// High digit first: the byte 0x3F gives "3f".
std::string hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

Json tileMapJson(const TileMap& map) {
  Json layers = Json::array();
  for (int layer = 0; layer < TileMap::kLayers; ++layer) {
    Json columns = Json::array();
    // The border cells at -1 and 100 are included, so indexes in the output are shifted by one:
    // cell (0, 0) of a layer is found at [1][1].
    for (int x = -1; x <= 100; ++x) {
      Json column = Json::array();
      for (int y = -1; y <= 100; ++y) column.push_back(map.at(x, y, layer));
      columns.push_back(std::move(column));
    }
    layers.push_back(std::move(columns));
  }
  return layers;
}

// Each field as JSON by its type: numbers, texts as Latin-1, tables as arrays.
Json fieldJson(int16_t v) { return v; }
Json fieldJson(uint8_t v) { return v; }
Json fieldJson(int32_t v) { return v; }
// A zero char means no text here and becomes an empty string, not a string holding a zero byte.
Json fieldJson(char c) { return c == 0 ? std::string() : latin1(std::string(1, c)); }
Json fieldJson(const std::string& s) { return latin1(s); }
Json fieldJson(const ClipEntry& e) { return Json{{"time", e.time}, {"frame", e.frame}}; }
Json fieldJson(const ParticlePoint& p) { return Json{p.x, p.y}; }
Json fieldJson(const KeyboardVector& v) { return Json{{"segment", v.segment}, {"offset", v.offset}}; }
Json fieldJson(const ScriptFileSlot& f) {
  return Json{{"open", f.open}, {"name", latin1(f.name)}, {"position", f.position}};
}
// Declared before the array template so that a table of actors finds it; lookup by argument type
// does not reach into an unnamed namespace.
Json fieldJson(const Actor& a);
template <size_t N>
Json fieldJson(const FixedText<N>& t) {
  return text(t);
}
template <typename T, size_t N>
Json fieldJson(const std::array<T, N>& values) {
  Json out = Json::array();
  for (const T& v : values) out.push_back(fieldJson(v));
  return out;
}

template <typename T>
Json fieldJson(const T& field, FieldForm form) {
  // The special forms are chosen by type at compile time, because the indexing and the hex call do
  // not compile for every field. A form that does not fit its type falls through to the plain
  // overloads.
  if constexpr (std::is_same_v<T, std::array<int16_t, 75 * 8 * 8>>) {
    if (form == FieldForm::GlyphGrid) {
      Json glyphs = Json::array();
      for (size_t glyph = 0; glyph < 75; ++glyph) {
        Json columns = Json::array();
        for (size_t column = 0; column < 8; ++column) {
          Json rows = Json::array();
          // The flat table holds 64 values a glyph, column by column: glyph 2, column 3, row 5 is
          // entry 128 + 24 + 5 = 157.
          for (size_t row = 0; row < 8; ++row) rows.push_back(field[glyph * 64 + column * 8 + row]);
          columns.push_back(std::move(rows));
        }
        glyphs.push_back(std::move(columns));
      }
      return glyphs;
    }
  } else if constexpr (std::is_convertible_v<const T&, std::span<const uint8_t>>) {
    if (form == FieldForm::Hex) return hex(field);
  }
  return fieldJson(field);
}

Json fieldJson(const Actor& a) {
  Json out;
  forEachActorField(a, [&out](std::string_view name, const auto& field) { out[std::string(name)] = fieldJson(field); });
  return out;
}

Json stateJson(const GameState& g) {
  Json s;
  forEachStateField(g, [&s](std::string_view name, const auto& field, FieldForm form = FieldForm::Plain) {
    // Must be a compile-time test: no fieldJson overload takes a TileMap, so the call has to be
    // dropped for that type, not merely skipped.
    if constexpr (!std::is_same_v<std::decay_t<decltype(field)>, TileMap>)  // written beside the state
      s[std::string(name)] = fieldJson(field, form);
  });
  return s;
}

Json stateDump(const Game& g, const RunEnd& end) {
  const Platform& p = *g.run.platform;
  Json d;
  d["exit"] = end.exit;
  // The key exists only for a run that ended in an error. The message passes through latin1, since
  // it may hold bytes that are not valid UTF-8.
  if (end.exit == "error") d["error"] = latin1(end.error);
  d["frames"] = p.clock().frames();
  d["passes"] = g.run.passesCompleted;
  d["virtualMs"] = p.clock().ms();
  d["seed"] = p.seed();
  d["state"] = stateJson(g);
  Json palette = Json::array();
  for (const Rgb6& c : p.colourRegisters()) palette.push_back({c.r, c.g, c.b});
  d["hardwarePalette"] = std::move(palette);
  d["tileMap"] = tileMapJson(g.tileMap);
  return d;
}

}  // namespace

std::string stateDumpText(const Game& g, const RunEnd& end) { return stateDump(g, end).dump(); }

void writeStateDump(const std::filesystem::path& path, const Game& g, const RunEnd& end) {
  const std::string text = stateDumpText(g, end) + "\n";
  try {
    writeFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, SpecialTargets::WriteInto);
  } catch (const WriteError& e) {
    // Nesting keeps the WriteError reachable for a caller that wants the cause; exceptions of
    // other types pass through unchanged.
    std::throw_with_nested(std::runtime_error(path.string() + ": cannot write the state dump (" + e.what() + ")"));
  }
}

}  // namespace qm
