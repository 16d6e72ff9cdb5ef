/*
 * Passes UTF-8 names on to the system layer and builds an argv array over strings it owns.
 */
#include "files/unicode_paths.h"

#include "files/system_calls.h"

namespace qm {

std::filesystem::path pathFromUtf8(std::string_view text) { return sys::pathOf(text); }
std::string utf8Name(const std::filesystem::path& path) { return sys::callName(path); }

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(utf8ArgumentTexts(argc, argv)) {
  // The pointers reach into texts_, which must not change after this.
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace qm
