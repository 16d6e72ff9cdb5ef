// Writes into a pipe on Windows, whose writes cannot be given up: a reader
// that stops reading is noticed all the same, one that reads slowly is
// waited for, one that leaves is told apart.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "files/stream_output.h"

namespace qm {
namespace {

constexpr DWORD kPipeSize = 4096;

// A pipe whose writing end is a descriptor, as standard error or a trace file is.
struct Pipe {
  HANDLE reader = nullptr;
  int writer = -1;
  Pipe() {
    HANDLE w = nullptr;
    if (!::CreatePipe(&reader, &w, nullptr, kPipeSize)) return;
    writer = ::_open_osfhandle(reinterpret_cast<intptr_t>(w), _O_WRONLY | _O_BINARY);
  }
  ~Pipe() {
    if (writer >= 0) ::_close(writer);
    if (reader) ::CloseHandle(reader);
  }
  void closeReader() {
    ::CloseHandle(reader);
    reader = nullptr;
  }
};

std::vector<uint8_t> numbered(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  return bytes;
}

TEST(WindowsStreamOutput, AReaderThatStopsReadingIsGivenUpAndTheDescriptorStillCloses) {
  Pipe stalled;
  ASSERT_GE(stalled.writer, 0);
  const StreamWrite result = writeToStream(stalled.writer, numbered(16 * kPipeSize), true);
  EXPECT_EQ(result.loss, StreamLoss::Stalled);
  // Closing waits for no write left under way.
  EXPECT_EQ(::_close(stalled.writer), 0);
  stalled.writer = -1;

  // The next pipe is written by a writer of its own, not behind the stuck one.
  Pipe next;
  ASSERT_GE(next.writer, 0);
  EXPECT_TRUE(writeToStream(next.writer, numbered(100), true).ok());
  std::vector<uint8_t> got(100);
  DWORD read = 0;
  ASSERT_TRUE(::ReadFile(next.reader, got.data(), 100, &read, nullptr));
  EXPECT_EQ(read, 100u);
  EXPECT_EQ(got, numbered(100));
}

TEST(WindowsStreamOutput, AReaderThatReadsSlowlyIsWaitedForLongerThanTheStallLimit) {
  Pipe slow;
  ASSERT_GE(slow.writer, 0);
  const std::vector<uint8_t> sent = numbered(12 * kPipeSize);
  std::vector<uint8_t> got;
  std::thread reader([&] {
    std::vector<uint8_t> piece(kPipeSize);
    DWORD read = 0;
    while (got.size() < sent.size() && ::ReadFile(slow.reader, piece.data(), kPipeSize, &read, nullptr)) {
      got.insert(got.end(), piece.begin(), piece.begin() + read);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  });
  const StreamWrite result = writeToStream(slow.writer, sent, true);
  reader.join();
  EXPECT_TRUE(result.ok()) << streamWriteText(result);
  EXPECT_EQ(got, sent);
}

TEST(WindowsStreamOutput, AReaderThatLeftIsTold) {
  Pipe left;
  ASSERT_GE(left.writer, 0);
  left.closeReader();
  const StreamWrite result = writeToStream(left.writer, numbered(10), true);
  EXPECT_EQ(result.loss, StreamLoss::Closed);
  EXPECT_EQ(streamWriteText(result), "its reader closed it");
}

}  // namespace
}  // namespace qm
