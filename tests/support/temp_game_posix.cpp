/*
 * Makes the fixture's folder with mkdtemp, which writes over the six X in place and so needs a
 * writable, null-terminated copy.
 */
#include "support/temp_game.h"

#include <unistd.h>

namespace qm::test {

namespace fs = std::filesystem;

TempGameDir::TempGameDir() {
  std::string pattern = (fs::temp_directory_path() / "quillmarsh-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  path_ = ::mkdtemp(buf.data());
}

}  // namespace qm::test
