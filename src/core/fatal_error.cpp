/*
 * Turns an error kind, file name and detail into one message, fixed when the exception is built.
 */
#include "core/fatal_error.h"

#include "core/printable_text.h"

namespace qm {

const char* errorKindText(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::FileNotFound: return "file not found";
    case ErrorKind::InputPastEnd: return "input past end of file";
    case ErrorKind::IllegalFunctionCall: return "illegal function call";
    case ErrorKind::FileAccess: return "file access error";
  }
  return "error";
}

namespace {
// Empty parts drop out with their punctuation: a missing file without detail gives "file not
// found: " and the name.
std::string compose(ErrorKind kind, const std::string& file, const std::string& detail) {
  std::string text = errorKindText(kind);
  if (!file.empty()) text += ": " + printableName(file);
  if (!detail.empty()) text += " (" + printableText(detail) + ")";
  return text;
}
}  // namespace

// The base class is initialised first, so compose() reads file before it is moved into file_.
FatalError::FatalError(ErrorKind kind, std::string file, std::string detail)
    : std::runtime_error(compose(kind, file, detail)), kind_(kind), file_(std::move(file)) {}

}  // namespace qm
