// One whole script run against the small complete game: every command and
// condition, text boxes, clips, pictures and switched scripts, then a few
// main loop passes drawing what the script set up.
#include "support/fuzz_target.h"

QM_FUZZ_TARGET(qm::test::readerFeed("script_run"), {})
