/*
 * Splits the font list into text fields in one forward pass. readFontListFields calls next until
 * the bytes run out, and each call consumes at least one byte, so the loop ends. Two commas in a
 * row give an empty field, while a separator at the very end adds none.
 */
#include "gfx/font_list.h"

namespace qm {

namespace {

class FieldReader {
 public:
  explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ >= bytes_.size(); }

  // The bytes "a,b" x,c give a,b and then c.
  std::string next() {
    std::string field;
    skipBlanksAndLineFeeds();
    if (!atEnd() && bytes_[pos_] == '"') {
      ++pos_;
      while (!atEnd() && bytes_[pos_] != '"' && bytes_[pos_] != '\r') take(field);
      if (!atEnd() && bytes_[pos_] == '"') ++pos_;
      // Whatever stands between the closing quote and the field's end is not part of it.
      while (!atEnd() && bytes_[pos_] != ',' && bytes_[pos_] != '\r') ++pos_;
    } else {
      while (!atEnd() && bytes_[pos_] != ',' && bytes_[pos_] != '\r') take(field);
      while (!field.empty() && field.back() == ' ') field.pop_back();
    }
    endField();
    return field;
  }

 private:
  void take(std::string& field) {
    const uint8_t c = bytes_[pos_++];
    if (c != '\n') field.push_back(static_cast<char>(c));
  }
  void skipBlanksAndLineFeeds() {
    while (!atEnd() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\n')) ++pos_;
  }
  void endField() {
    if (atEnd()) return;
    const uint8_t c = bytes_[pos_++];
    // Without this step, a CR LF at the end of the list would leave an LF behind and produce an
    // extra empty field.
    if (c == '\r' && !atEnd() && bytes_[pos_] == '\n') ++pos_;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<std::string> readFontListFields(std::span<const uint8_t> bytes) {
  std::vector<std::string> fields;
  FieldReader reader(bytes);
  while (!reader.atEnd()) fields.push_back(reader.next());
  return fields;
}

}  // namespace qm
