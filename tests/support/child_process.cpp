/*
 * Runs a built program to its end for a test and moves whole files in and out of strings; a
 * child's output comes back through readText as well.
 */
#include "support/child_process.h"

#include <fstream>
#include <iterator>

namespace qm::test {

namespace fs = std::filesystem;

std::string ChildProcess::output() const { return readText(outputFile_); }

ProgramResult runProgramToEnd(const std::vector<std::string>& args, const std::string& name,
                              std::chrono::milliseconds limit) {
  std::vector<std::string> argv = {builtProgram(name)};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildProcess child(argv);
  std::optional<int> code = child.wait(limit);
  // The output is read while child still exists, because its destructor deletes the file behind
  // it.
  return {code ? *code : -1, child.output()};
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace qm::test
