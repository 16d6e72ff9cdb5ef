#pragma once
// Cuts script file bytes into script lines, one text field at a time.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qm {

// True when nothing but NUL bytes is left from `position` on.
bool atEndOfScript(std::span<const uint8_t> bytes, size_t position);

// Reads the field starting at `position` into `out` (its buffer is reused)
// and moves `position` past it and its terminator. Returns false, leaving
// `out` empty, when the read starts at the end of the bytes. `contentStart`
// receives where the field's first kept character stood.
bool readField(std::span<const uint8_t> bytes, size_t& position, std::string& out, size_t& contentStart);

}  // namespace qm
