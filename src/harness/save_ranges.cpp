#include "harness/save_ranges.h"

#include "core/game_state.h"

namespace qm {

namespace {

struct NamedRange {
  std::string_view name;
  ValueRange range;
};

constexpr NamedRange kRanges[] = {
    {"actorCount", {0, kActorSlots}},
    {"partySize", {0, 3}},  // the portrait slots
    {"statusMenuCount", {0, 4}},
    {"ghostMode", {0, 1}},
    {"keyboardEnabled", {0, 1}},
    {"textBoxOpen", {0, 1}},
    {"textAtEnd", {0, 1}},
    {"clipRunning", {0, 0}},  // a clip plays within one pass
    {"gameJustStarted", {0, 1}},
    {"scriptExecuting", {0, 1}},
    {"inSwitchedScript", {0, 0}},  // a switched script runs within one pass
    {"scriptPassToggle", {-1, 1}},
    {"selectedTile", {0, 255}},
    {"keyboardHandlerInstalled", {-1, -1}},  // hooked before the first pass
    {"keyDown", {0, 1}},
};

}  // namespace

std::optional<ValueRange> savedValueRange(std::string_view name) {
  for (const NamedRange& r : kRanges)
    if (r.name == name) return r.range;
  return std::nullopt;
}

}  // namespace qm
