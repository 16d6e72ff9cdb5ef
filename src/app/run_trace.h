#pragma once
// The --trace of a run: the file the user named, and the trace of the
// scripts written into it as the run goes.
#include <string>

#include "core/run_context.h"
#include "files/trace_output.h"
#include "script/script_trace.h"

namespace qm {

class RunTrace {
 public:
  // Creates or empties the file; a std::runtime_error naming it otherwise.
  // What goes wrong later is told through `report` at once.
  RunTrace(const std::string& path, uint64_t limit, TraceOutput::Report report);
  void attach(Game& g) { g.run.scriptTrace = &trace_; }
  // Writes what is left; false if a write failed for another reason than its reader.
  bool finish();

 private:
  TraceOutput out_;
  ScriptTrace trace_;
};

}  // namespace qm
