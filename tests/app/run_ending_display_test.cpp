// A display server that takes the connection and never answers: the run
// still ends with the no-display message and its outputs written.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "app/run_ending_fixture.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::readText;
using test::RunEnding;

TEST_F(RunEnding, ADisplayServerThatNeverAnswersGivesTheNoDisplayMessageAndEveryOutput) {
  // A listening socket whose connections nobody reads: the server's side
  // of a display that hangs.
  const int server = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Stays -1 when every port in the range is taken, which the check after the loop turns into a
  // failure.
  int display = -1;
  // X display n listens on TCP port 6000 + n, so display 50 means port 6050. A failed bind leaves
  // the socket unbound, so the same one can try the next number.
  for (int n = 50; n < 200 && display < 0; ++n) {
    address.sin_port = htons(static_cast<uint16_t>(6000 + n));
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) display = n;
  }
  ASSERT_GE(display, 0);
  // The kernel completes connections into the backlog without an accept, so the program connects
  // and then waits for a reply that never comes.
  ASSERT_EQ(::listen(server, 4), 0);
  test::ChildProcess run({test::builtProgram(), "--game-dir", game.path().string(), "--no-error-box", "--dump-state",
                          out("end.json"), "--screenshot", out("end.png"), "--record", out("rec.keys")},
                         {{"DISPLAY", "127.0.0.1:" + std::to_string(display)}, {"SDL_VIDEODRIVER", "x11"}});
  // The wait must end before the server socket closes: closing it resets the pending connection,
  // and the program would see a lost server instead of a silent one.
  const std::optional<int> code = run.wait(30s);
  ::close(server);
  ASSERT_EQ(code, 1) << run.output();
  EXPECT_NE(run.output().find("no display to open a window on (the display server did not answer"),
            std::string::npos)
      << run.output();
  // Like every other ending, it writes the run's outputs.
  EXPECT_NE(readText(out("end.json"))
                .find("\"exit\":\"error\",\"error\":\"no display to open a window on (the display server did not "
                      "answer within 5 s)\""),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(out("end.png")));
  EXPECT_NE(readText(out("rec.keys")).find("# run ended (error) at 0 ms, frame 0\n"), std::string::npos);
}

// Unsetting both display variables leaves no server to try, and unsetting the runtime folder gives
// a library cause to complain about it.
TEST_F(RunEnding, ALibraryLineAboutTheRuntimeFolderComesBeforeTheNoDisplayMessage) {
  test::ChildProcess run({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR",
                          test::builtProgram(), "--game-dir", game.path().string()});
  ASSERT_EQ(run.wait(30s), 1) << run.output();
  const std::string output = run.output();
  const size_t message = output.find("no display to open a window on");
  ASSERT_NE(message, std::string::npos) << output;
  const size_t library = output.find("XDG_RUNTIME_DIR");
  // The library may say nothing, so the order is checked only when its line is there.
  if (library != std::string::npos) {
    EXPECT_LT(library, message) << output;
  }
  // The search starts at the message, so it finds only a mention that comes after it.
  EXPECT_EQ(output.find("XDG_RUNTIME_DIR", message), std::string::npos) << "said once, before the message:\n" << output;
}

}  // namespace
}  // namespace qm
