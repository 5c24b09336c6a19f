#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace brennholtzgate {

// The bytes of a path that need more than a copy: a double quote or a
// control character (0x00 to 0x1F), which no Windows path holds; a byte
// above ASCII, which the batch files convert to the OEM code page; a "%",
// which they double. One scan finds all four, eight bytes a step, so that a
// path without any of them costs a pass over its words and nothing more.
namespace byte_scan {
constexpr unsigned nonAscii = 1;
constexpr unsigned percentSign = 2;
constexpr unsigned doubleQuote = 4;
constexpr unsigned controlCharacter = 8;
}  // namespace byte_scan

namespace detail {

constexpr std::uint64_t eachByte(unsigned char byte) { return 0x0101010101010101U * byte; }

// Nonzero exactly when a byte of `word` is below `limit` (at most 0x80).
constexpr std::uint64_t byteBelow(std::uint64_t word, unsigned char limit) {
  return (word - eachByte(limit)) & ~word & eachByte(0x80);
}

constexpr unsigned wordFindings(std::uint64_t word) {
  unsigned found = (word & eachByte(0x80)) != 0 ? byte_scan::nonAscii : 0;
  if (byteBelow(word ^ eachByte('%'), 1) != 0) found |= byte_scan::percentSign;
  if (byteBelow(word ^ eachByte('"'), 1) != 0) found |= byte_scan::doubleQuote;
  if (byteBelow(word, 0x20) != 0) found |= byte_scan::controlCharacter;
  return found;
}

inline unsigned byteFindings(unsigned char byte) {
  unsigned found = byte >= 0x80 ? byte_scan::nonAscii : 0;
  if (byte == '%') found |= byte_scan::percentSign;
  if (byte == '"') found |= byte_scan::doubleQuote;
  if (byte < 0x20) found |= byte_scan::controlCharacter;
  return found;
}

}  // namespace detail

// Which of the byte_scan kinds `text` holds, or'ed together; 0 for none.
inline unsigned scanBytes(std::string_view text) {
  unsigned found = 0;
  std::size_t at = 0;
  std::uint64_t word = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::memcpy(&word, text.data() + at, 8);
    found |= detail::wordFindings(word);
  }
  if (at < text.size() && text.size() >= 8) {
    // The last, partial word: the eight bytes that end the text.
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    found |= detail::wordFindings(word);
  } else {
    for (; at < text.size(); ++at) {
      found |= detail::byteFindings(static_cast<unsigned char>(text[at]));
    }
  }
  return found;
}

}  // namespace brennholtzgate
