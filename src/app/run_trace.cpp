/*
 * Feeds trace text to the output file line by line; a write failure is thrown by finish(), after
 * its flush.
 */
#include "app/run_trace.h"

#include <stdexcept>

namespace qm {

RunTrace::RunTrace(const std::string& path)
    : out_(path), trace_({[this](const std::string& text) { out_.line(text); }, [this] { out_.flush(); }}) {}

void RunTrace::finish() {
  out_.flush();
  if (!out_.failure().empty()) throw std::runtime_error(out_.failure());
}

}  // namespace qm
