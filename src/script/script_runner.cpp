#include "script/script_runner.h"

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "platform/platform.h"
#include "script/commands.h"
#include "script/conditions.h"
#include "script/field_reader.h"
#include "script/line_kind.h"
#include "script/name_check.h"
#include "script/script_trace.h"

namespace qm {

namespace {

ScriptFileSlot& slotInUse(GameState& g) { return g.scriptFiles[g.inSwitchedScript == 1 ? 1 : 0]; }

void openSlot(GameState& g, ScriptFileSlot& slot) {
  const std::string gameName = "script\\" + g.scriptName;
  requireNameInsideGame(gameName);
  slot.bytes = g.platform->files().readAll(gameName, kScriptFileLimit);
  slot.name = g.scriptName;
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

void readLineInto(GameState& g, ScriptFileSlot& slot, std::string& out) {
  if (!slot.open) throw FatalError(ErrorKind::InputPastEnd, "script\\" + g.scriptName, "no script file is open");
  if (!readField(slot.bytes, slot.position, out, slot.lineStart))
    throw FatalError(ErrorKind::InputPastEnd, "script\\" + slot.name);
}

void runSlot(GameState& g, ScriptFileSlot& slot) {
  openSlot(g, slot);
  SlotCloser closer{slot};
  g.scriptExecuting = 1;
  std::string line;
  line.reserve(128);
  do {
    readLineInto(g, slot, line);
    // A line skipped in a failed block is only classified: its first three
    // letters are all that is read of it.
    if (g.scriptExecuting == 1)
      lowerCaseInPlace(line);
    else
      lowerCasePrefix(line, 3);
    processScriptLine(g, line);
  } while (!atEndOfScript(slot.bytes, slot.position));
}

}  // namespace

void processScriptLine(GameState& g, std::string_view line) {
  switch (classifyLine(line)) {
    case LineKind::Comment:
      return;
    case LineKind::IfLine:
      g.blockDepth = wrap16(int32_t{g.blockDepth} + 1);
      if (g.scriptExecuting == 1) {
        TracedLine traced(g, line);
        evaluateCondition(g, line);
      }
      return;
    case LineKind::EndLine:
      g.blockDepth = wrap16(int32_t{g.blockDepth} - 1);
      if (g.blockDepth == 0) g.scriptExecuting = 1;
      return;
    case LineKind::Command:
      if (g.scriptExecuting == 1) {
        TracedLine traced(g, line);
        executeCommand(g, line);
      }
      return;
  }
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
  std::string line;
  readLineInto(g, slotInUse(g), line);
  return line;
}

}  // namespace qm
