#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// MSVC's spelling of the bit scan (lowestMarkedByte): the compiler's, not
// the platform's.
#ifdef _MSC_VER
#include <intrin.h>
#endif

namespace brennholtzgate {

// The bytes of a path that need more than a copy: a double quote or a
// control character (0x00 to 0x1F), which no Windows path holds; a byte
// above ASCII, which the batch files convert to the OEM code page; a "%",
// which they double; a "!", which makes a batch file turn delayed expansion
// off. One scan finds all five, eight bytes a step, so that a path without
// any of them costs a pass over its words and nothing more.
namespace byte_scan {
constexpr unsigned nonAscii = 1;
constexpr unsigned percentSign = 2;
constexpr unsigned doubleQuote = 4;
constexpr unsigned controlCharacter = 8;
constexpr unsigned exclamationMark = 16;
}  // namespace byte_scan

// A byte below this is a control character: no Windows path holds one, and a
// line feed or carriage return among them ends a line.
constexpr unsigned char firstPrintableByte = 0x20;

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
  if (byteBelow(word, firstPrintableByte) != 0) found |= byte_scan::controlCharacter;
  if (byteBelow(word ^ eachByte('!'), 1) != 0) found |= byte_scan::exclamationMark;
  return found;
}

inline unsigned byteFindings(unsigned char byte) {
  unsigned found = byte >= 0x80 ? byte_scan::nonAscii : 0;
  if (byte == '%') found |= byte_scan::percentSign;
  if (byte == '"') found |= byte_scan::doubleQuote;
  if (byte < firstPrintableByte) found |= byte_scan::controlCharacter;
  if (byte == '!') found |= byte_scan::exclamationMark;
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

namespace detail {

// Marks the bytes of `word` that scanLine must look at: those that scanBytes
// reports, line feeds and carriage returns among the control characters. The
// lowest mark is exact (bits above it may be false), so it names the first
// such byte.
constexpr std::uint64_t marks(std::uint64_t word) {
  return (word & eachByte(0x80)) | byteBelow(word, firstPrintableByte) |
         byteBelow(word ^ eachByte('"'), 1) | byteBelow(word ^ eachByte('%'), 1) |
         byteBelow(word ^ eachByte('!'), 1);
}

// The index of the lowest marked byte of a nonzero mark, on a little-endian
// machine, as Windows and our native builds are. The switch is the
// compiler's, not the platform's: MSVC spells the instruction another way.
inline unsigned lowestMarkedByte(std::uint64_t mark) {
#ifdef _MSC_VER
  unsigned long bit = 0;
  _BitScanForward64(&bit, mark);
  return static_cast<unsigned>(bit) / 8;
#else
  return static_cast<unsigned>(__builtin_ctzll(mark)) / 8;
#endif
}

}  // namespace detail

// The line rule of every input file. Takes the line of `text` that starts at
// `at` into `line`, without its line end, and moves `at` past it: a line ends
// at a line feed, a carriage return directly before the line feed belongs to
// the line end, any other stays, and a last line without a line feed is
// still a line. Sets `found` to the byte_scan kinds the line holds. One pass
// over the text, eight bytes a step, finds the line's end and its bytes
// alike: the word-at-a-time scan of docs/performance.md. Returns false at the
// end.
inline bool scanLine(std::string_view text, std::size_t& at, std::string_view& line,
                     unsigned& found) {
  if (at >= text.size()) return false;
  const std::size_t start = at;
  found = 0;
  std::size_t next = at;
  for (;;) {
    // The next byte to look at, a word at a time while eight bytes are left.
    std::size_t marked = text.size();
    while (next + 8 <= text.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + next, 8);
      // Most words of a path hold only bytes from "&" (0x26) to 0x7F, which
      // three operations tell; the exact marks are worked out for the others.
      if ((((word - detail::eachByte(0x26)) | word) & detail::eachByte(0x80)) != 0) {
        const std::uint64_t mark = detail::marks(word);
        if (mark != 0) {
          marked = next + detail::lowestMarkedByte(mark);
          break;
        }
      }
      next += 8;
    }
    if (marked == text.size()) {
      for (; next < text.size(); ++next) {
        // A line feed is a control character: it is found too.
        if (detail::byteFindings(static_cast<unsigned char>(text[next])) != 0) {
          marked = next;
          break;
        }
      }
    }
    if (marked == text.size()) {
      line = text.substr(start);
      at = text.size();
      return true;
    }
    const char byte = text[marked];
    if (byte == '\n' || (byte == '\r' && marked + 1 < text.size() && text[marked + 1] == '\n')) {
      line = text.substr(start, marked - start);
      at = marked + (byte == '\n' ? 1 : 2);
      return true;
    }
    found |= detail::byteFindings(static_cast<unsigned char>(byte));
    next = marked + 1;
  }
}

}  // namespace brennholtzgate
