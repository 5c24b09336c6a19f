// The native build has no code pages: text passes through as the bytes it is.
// Where Unicode must become narrow text (an input file with a byte order
// mark), it stands for a system whose ANSI code page is Latin-1, the one
// consoleText assumes too: the readers' handling of the marks is then tested
// natively, and the real conversions on Windows.
#include <string>

#include "platform/code_pages.h"

namespace brennholtzgate {

namespace {

// Appends the Latin-1 byte of `codePoint`; false when Latin-1 lacks it.
bool appendLatin1(std::string& text, unsigned long codePoint) {
  if (codePoint > 0xFF) return false;
  text += static_cast<char>(codePoint);
  return true;
}

// The Latin-1 text of UTF-8 `text`, a '?' for each character Latin-1 lacks
// and for each byte that starts no valid character; `exact` tells whether
// there was none.
std::string latin1FromUtf8(std::string_view text, bool& exact) {
  std::string converted;
  exact = true;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const bool trailFollows =
        at + 1 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80;
    // Only what Latin-1 holds converts: ASCII, and the two-byte forms C2 80
    // to C3 BF.
    if (lead < 0x80) {
      converted += static_cast<char>(lead);
      ++at;
    } else if ((lead == 0xC2 || lead == 0xC3) && trailFollows) {
      converted += static_cast<char>(((lead & 0x1FU) << 6) |
                                     (static_cast<unsigned char>(text[at + 1]) & 0x3FU));
      at += 2;
    } else {
      converted += '?';
      exact = false;
      ++at;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
  }
  return converted;
}

// The same for UTF-16; a surrogate pair is one character.
std::string latin1FromUtf16(std::string_view text, bool bigEndian, bool& exact) {
  std::string converted;
  exact = text.size() % 2 == 0;
  bool afterHighSurrogate = false;
  for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
    const unsigned long first = static_cast<unsigned char>(text[at]);
    const unsigned long second = static_cast<unsigned char>(text[at + 1]);
    const unsigned long unit = bigEndian ? (first << 8U) | second : (second << 8U) | first;
    const bool lowSurrogate = unit >= 0xDC00 && unit <= 0xDFFF;
    if (!(lowSurrogate && afterHighSurrogate) && !appendLatin1(converted, unit)) {
      converted += '?';
      exact = false;
    }
    afterHighSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
  }
  if (text.size() % 2 != 0) converted += '?';
  return converted;
}

std::string latin1FromUnicode(std::string_view text, UnicodeEncoding encoding, bool& exact) {
  if (encoding == UnicodeEncoding::utf8) return latin1FromUtf8(text, exact);
  return latin1FromUtf16(text, encoding == UnicodeEncoding::utf16be, exact);
}

}  // namespace

std::string ansiWithStandInsFromUnicode(std::string_view text, UnicodeEncoding encoding) {
  bool exact = true;
  return latin1FromUnicode(text, encoding, exact);
}

std::optional<std::string> ansiToOem(std::string_view text) { return std::string(text); }

std::optional<std::string> ansiFromUnicode(std::string_view text, UnicodeEncoding encoding) {
  bool exact = true;
  std::string converted = latin1FromUnicode(text, encoding, exact);
  if (!exact) return std::nullopt;
  return converted;
}

std::optional<std::string> ansiFromWide(std::wstring_view wide) {
  std::string text;
  for (const wchar_t c : wide) {
    if (!appendLatin1(text, static_cast<unsigned long>(c))) return std::nullopt;
  }
  return text;
}

std::string ansiForMessage(std::wstring_view wide) {
  std::string text;
  for (const wchar_t c : wide) {
    if (!appendLatin1(text, static_cast<unsigned long>(c))) text += '?';
  }
  return text;
}

std::size_t ansiCharacterLength(std::string_view /*text*/) { return 1; }

bool isValidAnsi(std::string_view /*text*/) { return true; }

unsigned ansiCodePage() { return 0; }

unsigned oemCodePage() { return 0; }

}  // namespace brennholtzgate
