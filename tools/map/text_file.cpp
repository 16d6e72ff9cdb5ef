/*
 * Passes the text's bytes to writeFileAtomically and turns a WriteError into a std::runtime_error
 * that begins with the file's name, ready for printing.
 */
#include "text_file.h"

#include <stdexcept>

#include "files/atomic_writer.h"
#include "files/unicode_paths.h"

namespace qm::tools {

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
  try {
    writeFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, SpecialTargets::WriteInto);
  } catch (const WriteError& e) {
    throw std::runtime_error(utf8Name(path) + ": cannot write the file (" + e.what() + ")");
  }
}

}  // namespace qm::tools
