#pragma once
// The values a saved state may hold where a run can hold fewer than the
// type does: flags, counts of fixed tables, and what is always so between
// two passes (no clip plays, no switched script runs, the keyboard is hooked).
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

struct ValueRange {
  int32_t least;
  int32_t most;
};

// The range of the game-state value `name` (a name of the field table);
// none when every value of its type may be held.
std::optional<ValueRange> savedValueRange(std::string_view name);

}  // namespace qm
