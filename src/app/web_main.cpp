// The entry point of the browser build: the game as shipped, in a page.
#include "app/program.h"
#include "harness/web_platform_factory.h"
#include "platform/web_platform.h"

int main(int argc, char** argv) {
  const int code = qm::runProgram(argc, argv, qm::DeveloperSettings{}, "quillmarsh", qm::makeWebPlatform);
  qm::reportRunEnd(code);
  return code;
}
