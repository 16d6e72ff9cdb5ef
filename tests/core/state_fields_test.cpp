// The field table against GameState itself and against the dump: a field
// added to the state and not to the table, or left out of the dump, fails.
#include "core/state_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "harness/state_dump.h"
#include "support/field_count.h"
#include "support/temp_game.h"

namespace qm {
namespace {

// Collects the names in visiting order; the defaulted last parameter lets one visitor serve calls
// with and without a field form.
template <typename Record, typename ForEach>
std::vector<std::string> namesOf(Record& record, ForEach forEach) {
  std::vector<std::string> names;
  forEach(record, [&names](std::string_view name, const auto&, FieldForm = FieldForm::Plain) {
    names.emplace_back(name);
  });
  return names;
}

// An ordered_json object keeps its keys in the order they were written, where plain json would
// sort them, so the result can be compared with the table's order.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

template <typename... Parts>
constexpr size_t membersOfParts() {
  return (test::memberCount<Parts>() + ...);
}

TEST(StateFields, TheTableNamesEveryMemberOfTheStateAndOfAnActor) {
  GameState g;
  const std::vector<std::string> names =
      namesOf(g, [](auto& s, auto&& visit) { forEachStateField(s, visit); });
  // The state is made of its parts alone: a member beside them counts one more.
  EXPECT_EQ(test::memberCount<GameState>(), 12u);
  EXPECT_EQ(names.size(),
            (membersOfParts<WorldState, PictureState, FontState, TextBoxState, TalkState, ClipState, ScriptRunState,
                            KeyboardState, StatusScreenState, ClockState, DeveloperSettings, TitleState>()));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";
  Actor a;
  EXPECT_EQ(namesOf(a, [](auto& s, auto&& visit) { forEachActorField(s, visit); }).size(), test::memberCount<Actor>());
}

TEST(StateFields, TheDumpWritesEveryFieldOfTheTableInItsOrder) {
  test::HeadlessGame game;
  const auto dump = nlohmann::ordered_json::parse(stateDumpText(game.g(), {"esc", ""}));
  std::vector<std::string> names = namesOf(game.g(), [](auto& s, auto&& visit) { forEachStateField(s, visit); });
  // The table's last entry is dumped at the top level, so it is taken off before the names are
  // compared with the keys of "state".
  ASSERT_EQ(names.back(), "tileMap");  // beside the state
  names.pop_back();
  EXPECT_EQ(keysOf(dump["state"]), names);
  EXPECT_TRUE(dump.contains("tileMap"));
  EXPECT_EQ(keysOf(dump["state"]["actors"][0]),
            namesOf(game.g().actors[0], [](auto& s, auto&& visit) { forEachActorField(s, visit); }));
}

}  // namespace
}  // namespace qm
