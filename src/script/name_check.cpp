/*
 * Calls GameFiles::splitName only for its check, discards the result and rethrows its FatalError
 * with a text that blames the script.
 */
#include "script/name_check.h"

#include <string>

#include "core/fatal_error.h"
#include "files/game_files.h"

namespace qm {

void requireNameInsideGame(std::string_view gameName) {
  try {
    GameFiles::splitName(gameName);
  } catch (const FatalError&) {
    throw FatalError(ErrorKind::FileNotFound, std::string(gameName),
                     "the name from the script would leave the game folder and is refused");
  }
}

}  // namespace qm
