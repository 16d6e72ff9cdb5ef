# Writes a C++ source defining `std::string_view FUNCTION()` that returns
# the text of INPUT, so that a program carries a document of the repository.
#   cmake -DINPUT=... -DOUT=... -DFUNCTION=... -P embed_text.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
file(WRITE "${OUT}.part" "// Made by embed_text.cmake from ${INPUT}; do not edit.
#include <string_view>

namespace qm::tools {

namespace {
const char text[] = {${bytes}0};
}  // namespace

std::string_view ${FUNCTION}() { return {text, ${size}}; }

}  // namespace qm::tools
")
file(RENAME "${OUT}.part" "${OUT}")
