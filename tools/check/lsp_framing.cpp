/*
 * Reads and writes length-prefixed messages on byte streams. The reader takes header lines up to
 * an empty one, remembers the length they give, and only then allocates and reads the body. Its
 * result tells the caller whether to go on: after a body or a skipped oversized message the stream
 * stands at the next header, after a bad header it does not.
 */
#include "lsp_framing.h"

#include <charconv>

#include "core/lower_case.h"

namespace qm::tools {

namespace {

constexpr size_t kLongestHeaderLine = 1024;
constexpr int kMostHeaderLines = 16;

// One header line without its CR LF; false at the end of the input or when
// the line is longer than any header needs.
bool readHeaderLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    // Checked before the byte is stored, so a line, its CR included, never grows past the limit.
    if (line.size() == kLongestHeaderLine) {
      tooLong = true;
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
  return false;
}

FramedMessage badHeader(std::string problem) { return {FramedMessage::Kind::BadHeader, {}, std::move(problem)}; }

}  // namespace

FramedMessage readFramedMessage(std::istream& in, size_t limit) {
  std::string line;
  bool tooLong = false;
  bool haveLength = false;
  unsigned long long length = 0;
  for (int lines = 0;; ++lines) {
    if (!readHeaderLine(in, line, tooLong)) {
      if (tooLong) return badHeader("a header line longer than " + std::to_string(kLongestHeaderLine) + " bytes");
      // Input that stops before the first header byte is a normal end; stopping anywhere later in
      // the header is an error.
      if (lines == 0 && line.empty()) return {};
      return badHeader("the input ended inside a header");
    }
    if (line.empty()) break;
    // Sixteen header lines pass; a seventeenth that is not empty is refused.
    if (lines == kMostHeaderLines) return badHeader("more than " + std::to_string(kMostHeaderLines) + " header lines");
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return badHeader("a header line without a colon");
    // Other headers are ignored. If the length is given twice, the last one counts.
    if (lowerCased(line.substr(0, colon)) != "content-length") continue;
    const size_t start = line.find_first_not_of(' ', colon + 1);
    const size_t end = line.find_last_not_of(' ') + 1;
    if (start == std::string::npos) return badHeader("an empty Content-Length");
    const char* first = line.data() + start;
    const char* last = line.data() + end;
    const auto [stop, error] = std::from_chars(first, last, length);
    // A number too big for the type becomes the largest value, so it takes the path for oversized
    // messages below instead of counting as malformed.
    if (error == std::errc::result_out_of_range)
      length = ~0ull;
    else if (error != std::errc() || stop != last)
      return badHeader("a Content-Length that is not a number");
    haveLength = true;
  }
  if (!haveLength) return badHeader("a message without Content-Length");
  if (length > limit) {
    // Skipped without keeping it, so that the next message can be read.
    in.ignore(static_cast<std::streamsize>(std::min<unsigned long long>(length, 1ull << 62)));
    return {FramedMessage::Kind::TooLarge,
            {},
            "a message of " + std::to_string(length) + " bytes, over the limit of " + std::to_string(limit)};
  }
  FramedMessage message{FramedMessage::Kind::Body, std::string(length, '\0'), {}};
  in.read(message.body.data(), static_cast<std::streamsize>(length));
  // A body cut short by the end of the input is reported as the end, not as a message.
  if (static_cast<unsigned long long>(in.gcount()) != length) return {};
  return message;
}

void writeFramedMessage(std::ostream& out, const std::string& body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  // The client waits for the answer, so it must not stay in the buffer.
  out.flush();
}

}  // namespace qm::tools
