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

// Bounds the prepared scripts a game keeps, whatever names its scripts
// switch to: each may take a few times its bytes (at most 1 MiB of them).
constexpr size_t kMaxPreparedScripts = 8;

ScriptFileSlot& slotInUse(GameState& g) { return g.scriptFiles[g.inSwitchedScript == 1 ? 1 : 0]; }

// The file prepared for running: the kept preparation while the platform
// gives the same bytes, else prepared afresh.
std::shared_ptr<const PreparedScript> preparedFile(GameState& g, const std::string& name) {
  const std::string gameName = "script\\" + name;
  auto kept = g.preparedScripts.find(name);
  // A name kept has passed the check before; the check looks at the name only.
  if (kept == g.preparedScripts.end()) requireNameInsideGame(gameName);
  SharedBytes bytes = g.platform->checkedFiles().read(gameName, kScriptFileLimit);
  if (kept != g.preparedScripts.end() && kept->second->bytes == bytes) return kept->second;
  std::shared_ptr<const PreparedScript> script = prepareScript(std::move(bytes));
  if (kept != g.preparedScripts.end()) {
    kept->second = script;
  } else {
    if (g.preparedScripts.size() >= kMaxPreparedScripts) g.preparedScripts.clear();
    g.preparedScripts.emplace(name, script);
  }
  return script;
}

void openSlot(GameState& g, ScriptFileSlot& slot) {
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

bool atEnd(const ScriptFileSlot& slot) {
  const PreparedScript& s = *slot.script;
  return s.whole ? slot.nextLine >= s.lines.size() : atEndOfScript(*s.bytes, slot.position);
}

// The next line of the slot: a prepared one, or for a file too big to keep
// prepared, `scratch` read from the bytes (prepared too when `prepare`).
const PreparedLine& nextLine(GameState& g, ScriptFileSlot& slot, PreparedLine& scratch, bool prepare) {
  if (!slot.open) throw FatalError(ErrorKind::InputPastEnd, "script\\" + g.scriptName, "no script file is open");
  const PreparedScript& s = *slot.script;
  if (s.whole) {
    if (slot.nextLine >= s.lines.size()) throw FatalError(ErrorKind::InputPastEnd, "script\\" + slot.name);
    const PreparedLine& line = s.lines[slot.nextLine++];
    slot.position = line.end;
    slot.lineStart = line.start;
    return line;
  }
  if (!readField(*s.bytes, slot.position, scratch.text, slot.lineStart))
    throw FatalError(ErrorKind::InputPastEnd, "script\\" + slot.name);
  if (prepare) prepareLine(scratch);
  return scratch;
}

void processLine(GameState& g, const PreparedLine& line) {
  switch (line.kind) {
    case LineKind::Comment:
      return;
    case LineKind::IfLine:
      g.blockDepth = wrap16(int32_t{g.blockDepth} + 1);
      if (g.scriptExecuting == 1) {
        TracedLine traced(g, line.text);
        applyCondition(g, line.parsed);
      }
      return;
    case LineKind::EndLine:
      g.blockDepth = wrap16(int32_t{g.blockDepth} - 1);
      if (g.blockDepth == 0) g.scriptExecuting = 1;
      return;
    case LineKind::Command:
      if (g.scriptExecuting == 1) {
        TracedLine traced(g, line.text);
        applyCommand(g, line.parsed);
      }
      return;
  }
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

// The common case, a prepared file walked directly (a text box takes lines
// on the way). Out of line from the slot's closer, so that no clean-up
// wraps each line's call (in the browser build every such call is a trip
// through JavaScript).
[[gnu::noinline]] void runPreparedLines(GameState& g, ScriptFileSlot& slot) {
  const PreparedScript& script = *slot.script;
  do {
    if (g.scriptExecuting != 1) {
      passHeldLines(g, slot, script);
      continue;
    }
    const PreparedLine& line = script.lines[slot.nextLine++];
    slot.position = line.end;
    slot.lineStart = line.start;
    processLine(g, line);
  } while (slot.nextLine < script.lines.size());
}

void runSlot(GameState& g, ScriptFileSlot& slot) {
  openSlot(g, slot);
  SlotCloser closer{slot};
  g.scriptExecuting = 1;
  const PreparedScript& script = *slot.script;
  if (script.whole && !script.lines.empty()) {
    runPreparedLines(g, slot);
    return;
  }
  PreparedLine scratch;
  do {
    processLine(g, nextLine(g, slot, scratch, true));
  } while (!atEnd(slot));
}

}  // namespace

void processScriptLine(GameState& g, std::string_view line) {
  PreparedLine prepared;
  prepared.text = line;
  prepareLine(prepared);
  processLine(g, prepared);
}

void runScript(GameState& g) { runSlot(g, g.scriptFiles[0]); }

void runSwitchedScript(GameState& g) {
  struct SwitchedFlag {
    GameState& g;
    ~SwitchedFlag() { g.inSwitchedScript = 0; }
  } flag{g};
  if (g.scriptTrace) g.scriptTrace->scriptSwitched(g);
  g.inSwitchedScript = 1;
  runSlot(g, g.scriptFiles[1]);
}

std::string readScriptLine(GameState& g) {
  PreparedLine scratch;
  return nextLine(g, slotInUse(g), scratch, false).text;
}

}  // namespace qm
