#pragma once
// What a trace told, kept for the trace's tests.
#include <string>
#include <vector>

#include "files/trace_output.h"

namespace qm::test {

struct Reports {
  std::vector<std::string> said;
  TraceOutput::Report report() {
    return [this](const std::string& m) { said.push_back(m); };
  }
};

}  // namespace qm::test
