#pragma once
// The framing of the language server protocol: a "Content-Length: N" header,
// an empty line, then N bytes of JSON. Whatever the client sends is bounded.
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace qm::tools {

// Larger than any script file the engine reads, even with every byte escaped.
constexpr size_t kLongestMessage = 32u << 20;

struct FramedMessage {
  enum class Kind {
    Body,       // `body` holds the message
    TooLarge,   // its Content-Length was over the limit; the body was skipped unread
    BadHeader,  // no usable Content-Length: the stream cannot be followed further
    End,        // the input ended
  };
  Kind kind = Kind::End;
  std::string body;
  std::string problem;  // for TooLarge and BadHeader
};

FramedMessage readFramedMessage(std::istream& in, size_t limit = kLongestMessage);
void writeFramedMessage(std::ostream& out, const std::string& body);

}  // namespace qm::tools
