#pragma once
// What a run keeps beside the game state: the platform it plays on, its
// trace, its pass count and what higher layers keep between passes. None of
// it is game state, so loading a state into a running game leaves it be.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/game_state.h"

namespace qm {

class Platform;       // platform/platform.h
class ScriptTrace;    // script/script_trace.h
struct WorldPicture;  // world/world_picture.h

struct RunContext {
  // The platform this run draws to and reads keys and files from.
  Platform* platform = nullptr;
  // Told of every script line carried out, when tracing.
  ScriptTrace* scriptTrace = nullptr;
  // Main-loop passes that reached their retrace wait.
  uint64_t passesCompleted = 0;
  // "script\NAME:LINE" of every faulty script line already reported.
  std::set<std::string> reportedScriptProblems;
  // Script files prepared for running, by name: reused while their bytes are
  // the ones the platform's checked files still give.
  std::map<std::string, std::shared_ptr<const PreparedScript>> preparedScripts;
  // The last world drawn onto a cleared frame, with what it was drawn from.
  std::shared_ptr<WorldPicture> worldPicture;
};

// A running game: the state and the run that plays it.
struct Game : GameState {
  RunContext run;
};

}  // namespace qm
