#pragma once

#include <cstddef>
#include <string_view>

namespace brennholtzgate {

// The length of the character that `text` begins with, where text is UTF-8
// (a Windows whose ANSI code page is 65001): 2 to 4 for a whole well-formed
// sequence, 1 for any other byte. A lead byte whose continuation bytes are
// missing or wrong, C0, C1, F5 to FF, a lone continuation byte, an overlong
// form (E0 80-9F, F0 80-8F), a surrogate (ED A0-BF) and a code point beyond
// U+10FFFF (F4 90-BF) each stand alone, so that no ":" or "\" after them is
// swallowed into a character that is none.
inline std::size_t utf8CharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  // The second byte's range depends on the lead byte; the later ones are
  // 80 to BF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  if (text.size() < length) return 1;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 1;
  for (std::size_t at = 2; at < length; ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace brennholtzgate
