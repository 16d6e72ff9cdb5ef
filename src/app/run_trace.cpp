/*
 * Feeds the script trace into its output through callbacks that hold this, so a RunTrace must stay
 * where it was built.
 */
#include "app/run_trace.h"

namespace qm {

RunTrace::RunTrace(const std::string& path, uint64_t limit, TraceOutput::Report report)
    : out_(path, limit, std::move(report)),
      trace_({[this](const std::string& text) { out_.line(text); }, [this] { out_.flush(); }}) {}

bool RunTrace::finish() {
  out_.flush();
  return !out_.failed();
}

}  // namespace qm
