// The page keeps no saved states, which alone name the files a run read.
#include "files/file_read_log.h"

namespace qm {

void FileReadLog::note(std::string_view /*name*/, std::span<const uint8_t> /*bytes*/) {}

}  // namespace qm
