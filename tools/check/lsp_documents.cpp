/*
 * Translates between an editor's view of a document and the engine's. A URI becomes a path, the
 * path becomes a game folder and a script name, and UTF-8 text becomes single bytes, which
 * TextLines can then cut into lines. An unusable URI, or a document that belongs to no game
 * folder, gives an empty optional.
 */
#include "lsp_documents.h"

#include <system_error>

#include "core/lower_case.h"

namespace qm::tools {

namespace fs = std::filesystem;

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::optional<fs::path> pathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() || lowerCased(uri.substr(0, kScheme.size())) != kScheme) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  if (lowerCased(uri.substr(0, 9)) == "localhost") uri.remove_prefix(9);
  if (!uri.starts_with("/")) return std::nullopt;
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    char c = uri[i];
    // Tested before decoding, so a bare "?" ends the path while an escaped "%3F" becomes part of
    // it.
    if (c == '?' || c == '#') break;
    if (c == '%') {
      // An escape cut off by the end of the text counts as malformed. "%20" gives 2 and 0, so 2 *
      // 16 + 0 = 32, a space.
      const int high = i + 2 < uri.size() ? hexDigit(uri[i + 1]) : -1;
      const int low = high < 0 ? -1 : hexDigit(uri[i + 2]);
      if (low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Tested after decoding, so that "%00" is refused as well.
    if (c == '\0') return std::nullopt;
    path.push_back(c);
  }
  return fs::path(path).lexically_normal();
}

std::string uriOfPath(const fs::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char ch : path.string()) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri;
}

std::optional<ScriptPlace> scriptPlaceOf(const fs::path& document, const fs::path& workspace) {
  const std::string name = document.filename().string();
  if (name.empty()) return std::nullopt;
  const fs::path folder = document.parent_path();
  // Goes by the path alone, without looking at the disk, so a script not saved yet has its place
  // too.
  if (lowerCased(folder.filename().string()) == "script" && folder.has_parent_path())
    return ScriptPlace{folder.parent_path(), name};
  std::error_code ec;
  // The error code keeps an unreadable folder from throwing; it just counts as no folder.
  if (!workspace.empty() && fs::is_directory(workspace / "script", ec)) return ScriptPlace{workspace, name};
  return std::nullopt;
}

std::vector<uint8_t> singleByteText(std::string_view utf8) {
  std::vector<uint8_t> bytes;
  bytes.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The JSON reader has checked the UTF-8 already; the length is all that counts here.
    const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    if (length == 1) {
      bytes.push_back(lead);
    } else if (length == 2 && lead <= 0xc3 && i + 1 < utf8.size()) {
      // Lead bytes up to 0xc3 cover U+00FF. For U+00E9, the bytes c3 a9 give 0xc0 | 0x29 = 0xe9.
      bytes.push_back(static_cast<uint8_t>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3f)));
    } else {
      bytes.push_back('?');
      if (length == 4) bytes.push_back('?');  // a pair of UTF-16 units
    }
    i += length;
  }
  return bytes;
}

// Only a view is kept, so the text must outlive this object. "a\r\nb" gives the starts 0 and 3; a
// text that ends in a line end has an empty last line.
TextLines::TextLines(std::string_view text) : text_(text), starts_{0} {
  for (size_t end = text.find_first_of("\r\n"); end != std::string_view::npos;
       end = text.find_first_of("\r\n", starts_.back())) {
    starts_.push_back(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
  }
}

std::string_view TextLines::line(size_t index) const {
  if (index >= starts_.size()) return {};
  const size_t start = starts_[index];
  const size_t end = text_.find_first_of("\r\n", start);
  return text_.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace qm::tools
