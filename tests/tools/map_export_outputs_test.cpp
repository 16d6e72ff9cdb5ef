// quillmarsh-map export writes the TMX file and its two pictures together:
// a TMX that is a FIFO or device, whose bytes cannot be taken back once
// written, is refused before any picture changes.
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/minimal_game.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// A FIFO's reader arriving only when the run has not ended after a while, so
// that a writer blocked in opening it (no reader) gets one and ends.
class LateReader {
 public:
  explicit LateReader(fs::path fifo)
      : thread_([this, fifo] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (ended_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
          lock.unlock();
          std::ifstream in(fifo, std::ios::binary);
          std::string drained{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }) {}
  ~LateReader() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

TEST(MapExportOutputs, AStreamTmxIsRefusedAndThePicturesStayAsTheyWere) {
  TempGameDir game, out;
  writeMinimalGame(game);
  fs::create_symlink("/dev/full", out.path() / "full.tmx");
  ASSERT_EQ(::mkfifo((out.path() / "pipe.tmx").c_str(), 0600), 0);
  for (const std::string stem : {"full", "pipe"}) {
    SCOPED_TRACE(stem);
    const fs::path tmx = out.path() / (stem + ".tmx");
    writeText(out.path() / (stem + ".tiles.png"), "old tiles");
    writeText(out.path() / (stem + ".walls.png"), "old walls");
    ToolRun run;
    {
      LateReader reader(out.path() / "pipe.tmx");
      run = runTool(fs::path(QM_BINARY_DIR) / "tools/map/quillmarsh-map",
                    {"export", "--game-dir", game.path().string(), tmx.string()});
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quillmarsh-map: " + tmx.string() +
                           ": cannot write the file (a FIFO or device is not written together with other files)\n");
    EXPECT_EQ(readText(out.path() / (stem + ".tiles.png")), "old tiles");
    EXPECT_EQ(readText(out.path() / (stem + ".walls.png")), "old walls");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 6) << "a temporary file was left";
}

}  // namespace
}  // namespace qm::test
