# Writes a C++ table of files: each manifest line "NAME|PATH" becomes an
# entry with NAME and the bytes of PATH.
#   cmake -DMANIFEST=... -DOUT=... -P embed_files.cmake
file(STRINGS "${MANIFEST}" entries)
set(body "")
set(table "")
set(n 0)
foreach(entry ${entries})
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} name)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${entry}" ${from} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char file${n}[] = {${bytes}0};\n")
  string(APPEND table "    {\"${name}\", {file${n}, ${size}}},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE "${OUT}.part" "// Made by embed_files.cmake from the new-game template; do not edit.
#include \"template_files.h\"

namespace qm::newgame {

namespace {
${body}}  // namespace

const std::vector<TemplateFile>& templateFiles() {
  static const std::vector<TemplateFile> files = {
${table}  };
  return files;
}

}  // namespace qm::newgame
")
file(RENAME "${OUT}.part" "${OUT}")
