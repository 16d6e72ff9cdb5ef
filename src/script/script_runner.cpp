#include "script/script_runner.h"

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/conditions.h"
#include "script/field_reader.h"
#include "script/line_kind.h"
#include "script/name_check.h"
#include "script/prepared_script.h"
#include "script/script_trace.h"

namespace qm {

namespace {

static_assert(kScriptFileLimit <= UINT32_MAX, "prepared lines keep 32-bit offsets");

// Bounds the prepared scripts a game keeps, whatever names its scripts
// switch to: in number, and in memory (the longest script a game may hold
// takes at most a dozen times its bytes).
constexpr size_t kMaxPreparedScripts = 8;
constexpr size_t kMaxPreparedFootprint = 96 << 20;

ScriptFileSlot& slotInUse(GameState& g) { return g.scriptFiles[g.inSwitchedScript == 1 ? 1 : 0]; }

void keepPrepared(Game& g, const std::string& name, std::shared_ptr<const PreparedScript> script) {
  size_t footprint = script->footprint;
  for (const auto& [keptName, kept] : g.run.preparedScripts) footprint += kept->footprint;
  if (g.run.preparedScripts.size() >= kMaxPreparedScripts || footprint > kMaxPreparedFootprint) g.run.preparedScripts.clear();
  g.run.preparedScripts.emplace(name, std::move(script));
}

// The file prepared for running: the kept preparation while the platform
// gives the same bytes, else prepared afresh.
std::shared_ptr<const PreparedScript> preparedFile(Game& g, const std::string& name) {
  const std::string gameName = "script\\" + name;
  auto kept = g.run.preparedScripts.find(name);
  // A name kept has passed the check before; the check looks at the name only.
  if (kept == g.run.preparedScripts.end()) requireNameInsideGame(gameName);
  SharedBytes bytes = g.run.platform->checkedFiles().read(gameName, kScriptFileLimit);
  if (kept != g.run.preparedScripts.end()) {
    if (kept->second->bytes == bytes) return kept->second;
    // Let go first: two preparations of a long script would take twice the room.
    g.run.preparedScripts.erase(kept);
  }
  std::shared_ptr<const PreparedScript> script = prepareScript(std::move(bytes));
  keepPrepared(g, name, script);
  return script;
}

void openSlot(Game& g, ScriptFileSlot& slot) {
  slot.script.reset();  // the last run's preparation may be let go
  slot.script = preparedFile(g, g.scriptName);
  slot.name = g.scriptName;
  slot.nextLine = 0;
  slot.position = 0;
  slot.lineStart = 0;
  slot.linesCountedTo = 0;
  slot.lineAtCounted = 1;
  slot.open = true;
}

// Closes the slot however the run ends (a fatal error or Esc inside a clip).
struct SlotCloser {
  ScriptFileSlot& slot;
  ~SlotCloser() { slot.open = false; }
};

// What reading one line does to the blocks; `carryOut` runs the line's
// condition or command when the script is carried out.
template <typename CarryOut>
void processLine(GameState& g, LineKind kind, CarryOut&& carryOut) {
  switch (kind) {
    case LineKind::Comment:
      return;
    case LineKind::IfLine:
      g.blockDepth = wrap16(int32_t{g.blockDepth} + 1);
      if (g.scriptExecuting == 1) carryOut();
      return;
    case LineKind::EndLine:
      g.blockDepth = wrap16(int32_t{g.blockDepth} - 1);
      if (g.blockDepth == 0) g.scriptExecuting = 1;
      return;
    case LineKind::Command:
      if (g.scriptExecuting == 1) carryOut();
      return;
  }
}

void apply(Game& g, LineKind kind, const ParsedLine& parsed) {
  if (kind == LineKind::IfLine)
    applyCondition(g, parsed);
  else
    applyCommand(g, parsed);
}

void carryOut(Game& g, LineKind kind, const ParsedLine& parsed, std::string_view text) {
  TracedLine traced(g, text);
  apply(g, kind, parsed);
}

// A line carried out with its text at hand: for the trace, or for a line
// whose problems were not kept, parsed again from it.
[[gnu::noinline]] void carryOutFromText(Game& g, const PreparedScript& script, size_t index) {
  const PreparedLine& line = script.lines[index];
  const std::string text = script.textOf(index);
  if (line.parsed != kParsedWhenRun) {
    carryOut(g, line.kind, script.parsed[line.parsed], text);
    return;
  }
  ParsedLine parsed;
  carryOut(g, classifyAndParse(text, parsed), parsed, text);
}

void carryOutPrepared(Game& g, const PreparedScript& script, size_t index) {
  const PreparedLine& line = script.lines[index];
  if (line.parsed == kParsedWhenRun || g.run.scriptTrace)
    carryOutFromText(g, script, index);
  else
    apply(g, line.kind, script.parsed[line.parsed]);
}

// The lines read while a failed condition holds the script: only the block
// depth moves, until an end-line brings it back to 0 (or the file ends).
void passHeldLines(GameState& g, ScriptFileSlot& slot, const PreparedScript& script) {
  const size_t n = script.lines.size();
  size_t i = slot.nextLine;
  int16_t depth = g.blockDepth;
  while (i < n) {
    const int8_t step = script.depthSteps[i++];
    if (step == 0) continue;
    depth = wrap16(int32_t{depth} + step);
    if (step < 0 && depth == 0) {
      g.scriptExecuting = 1;
      break;
    }
  }
  g.blockDepth = depth;
  slot.nextLine = i;
  slot.position = script.lines[i - 1].end;
  slot.lineStart = script.lines[i - 1].start;
}

// The prepared lines walked in order (a text box takes lines on the way).
// Out of line from the slot's closer, so that no clean-up wraps each line's
// call (in the browser build every such call is a trip through JavaScript).
[[gnu::noinline]] void runPreparedLines(Game& g, ScriptFileSlot& slot) {
  const PreparedScript& script = *slot.script;
  do {
    if (g.scriptExecuting != 1) {
      passHeldLines(g, slot, script);
      continue;
    }
    const size_t index = slot.nextLine++;
    const PreparedLine& line = script.lines[index];
    slot.position = line.end;
    slot.lineStart = line.start;
    processLine(g, line.kind, [&] { carryOutPrepared(g, script, index); });
  } while (slot.nextLine < script.lines.size());
}

void runSlot(Game& g, ScriptFileSlot& slot) {
  openSlot(g, slot);
  SlotCloser closer{slot};
  g.scriptExecuting = 1;
  // The first line is read before any end test: an empty file fails.
  if (slot.script->lines.empty()) throw FatalError(ErrorKind::InputPastEnd, "script\\" + slot.name);
  runPreparedLines(g, slot);
}

}  // namespace

void processScriptLine(Game& g, std::string_view line) {
  ParsedLine parsed;
  const LineKind kind = classifyAndParse(std::string(line), parsed);
  processLine(g, kind, [&] { carryOut(g, kind, parsed, line); });
}

void runScript(Game& g) { runSlot(g, g.scriptFiles[0]); }

void runSwitchedScript(Game& g) {
  struct SwitchedFlag {
    GameState& g;
    ~SwitchedFlag() { g.inSwitchedScript = 0; }
  } flag{g};
  if (g.run.scriptTrace) g.run.scriptTrace->scriptSwitched(g);
  g.inSwitchedScript = 1;
  runSlot(g, g.scriptFiles[1]);
}

std::string readScriptLine(GameState& g) {
  ScriptFileSlot& slot = slotInUse(g);
  if (!slot.open) throw FatalError(ErrorKind::InputPastEnd, "script\\" + g.scriptName, "no script file is open");
  const PreparedScript& script = *slot.script;
  size_t position = slot.position, start = 0;
  std::string text;
  if (!readField(*script.bytes, position, text, start)) throw FatalError(ErrorKind::InputPastEnd, "script\\" + slot.name);
  // The walk goes on with the line after those taken.
  slot.position = position;
  slot.lineStart = start;
  slot.nextLine = script.lineAt(position);
  return text;
}

}  // namespace qm
