#pragma once
// The little-endian bytes of a saved state: written in one go, and read back
// with every length and count checked against what is left and what it may be.
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qm {

// What is wrong with a saved state, in words for the player.
class SaveStateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveWriter {
 public:
  explicit SaveWriter(std::vector<uint8_t>& out) : out_(out) {}
  void bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void u8(uint8_t v) { out_.push_back(v); }
  template <typename T>
  void number(T v) {
    const auto u = static_cast<std::make_unsigned_t<T>>(v);
    const size_t at = out_.size();
    out_.resize(at + sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) out_[at + i] = static_cast<uint8_t>(u >> (8 * i));
  }
  // A table of numbers at once.
  template <typename T>
  void numbers(std::span<const T> values) {
    using U = std::make_unsigned_t<T>;
    const size_t at = out_.size();
    out_.resize(at + values.size() * sizeof(T));
    uint8_t* p = out_.data() + at;
    for (T v : values) {
      const auto u = static_cast<U>(v);
      for (size_t i = 0; i < sizeof(T); ++i) *p++ = static_cast<uint8_t>(u >> (8 * i));
    }
  }
  void real(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    number(bits);
  }
  void text(std::string_view s) {
    number(static_cast<uint32_t>(s.size()));
    bytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
  }
  size_t size() const { return out_.size(); }

 private:
  std::vector<uint8_t>& out_;
};

class SaveReader {
 public:
  explicit SaveReader(std::span<const uint8_t> in) : in_(in) {}
  // `what` names the value in the message when the bytes run out.
  std::span<const uint8_t> bytes(size_t count, std::string_view what) {
    if (count > in_.size() - at_) throw SaveStateError("cut short in " + std::string(what));
    std::span<const uint8_t> out = in_.subspan(at_, count);
    at_ += count;
    return out;
  }
  uint8_t u8(std::string_view what) { return bytes(1, what)[0]; }
  template <typename T>
  T number(std::string_view what) {
    const std::span<const uint8_t> b = bytes(sizeof(T), what);
    std::make_unsigned_t<T> u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<decltype(u)>(u | (decltype(u){b[i]} << (8 * i)));
    return static_cast<T>(u);
  }
  double real(std::string_view what) {
    const uint64_t bits = number<uint64_t>(what);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string text(size_t longest, std::string_view what) {
    const uint32_t length = number<uint32_t>(what);
    if (length > longest)
      throw SaveStateError(std::string(what) + " is " + std::to_string(length) + " bytes long, more than the " +
                           std::to_string(longest) + " it may hold");
    const std::span<const uint8_t> b = bytes(length, what);
    return {reinterpret_cast<const char*>(b.data()), b.size()};
  }
  // A count of items, each at least `leastBytes` long, at most `most`.
  size_t count(size_t most, size_t leastBytes, std::string_view what) {
    const uint32_t n = number<uint32_t>(what);
    if (n > most || n * leastBytes > in_.size() - at_)
      throw SaveStateError(std::string(what) + ": " + std::to_string(n) + " entries, more than the file or the game can hold");
    return n;
  }
  bool atEnd() const { return at_ == in_.size(); }
  size_t left() const { return in_.size() - at_; }

 private:
  std::span<const uint8_t> in_;
  size_t at_ = 0;
};

}  // namespace qm
