// Conversions between the code pages and UTF-16, every one a Win32 call.
#include <windows.h>

#include <array>
#include <climits>
#include <optional>
#include <string>

#include "platform/code_pages.h"
#include "platform/narrowing_flags.h"
#include "platform/wide_text_win32.h"
#include "text/utf8.h"

namespace brennholtzgate {

namespace {

// `text` in UTF-16, from `codePage`. With `strict`, a byte sequence the code
// page does not define gives nullopt instead of a stand-in.
std::optional<std::wstring> wideFrom(UINT codePage, std::string_view text, bool strict) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) return std::nullopt;
  const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::optional<std::wstring> wideFromAnsi(std::string_view text, bool strict) {
  return wideFrom(CP_ACP, text, strict);
}

namespace {

// The code page the system means by `codePage`: CP_ACP and CP_OEMCP
// resolved, so that the flags fit the page the call converts to.
UINT resolvedCodePage(UINT codePage) {
  if (codePage == CP_ACP) return GetACP();
  if (codePage == CP_OEMCP) return GetOEMCP();
  return codePage;
}

// `wide` in `codePage`, character for character. With `strict`, nullopt when
// the code page lacks a character (no best fit: a near character would name
// another file); otherwise such a character becomes the code page's stand-in.
std::optional<std::string> narrowFrom(std::wstring_view wide, UINT codePage, bool strict) {
  if (wide.empty()) return std::string();
  if (wide.size() > INT_MAX) return std::nullopt;
  const UINT page = resolvedCodePage(codePage);
  const NarrowingFlags narrowing = narrowingFlags(page, strict);
  BOOL usedDefault = FALSE;
  BOOL* const usedDefaultFlag = narrowing.reportsMissing ? &usedDefault : nullptr;
  const int wideLength = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(page, narrowing.flags, wide.data(), wideLength, nullptr, 0,
                                         nullptr, usedDefaultFlag);
  if (length == 0 || usedDefault) return std::nullopt;
  std::string converted(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(page, narrowing.flags, wide.data(), wideLength, converted.data(), length,
                      nullptr, nullptr);
  return converted;
}

// UTF-16 in the byte order `encoding` names, as the system's wide text.
std::optional<std::wstring> wideFromUtf16(std::string_view text, UnicodeEncoding encoding) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::wstring wide(text.size() / 2, L'\0');
  const bool bigEndian = encoding == UnicodeEncoding::utf16be;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto first = static_cast<unsigned char>(text[2 * i]);
    const auto second = static_cast<unsigned char>(text[2 * i + 1]);
    wide[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return wide;
}

}  // namespace

std::optional<std::string> ansiFromUnicode(std::string_view text, UnicodeEncoding encoding) {
  const auto wide = encoding == UnicodeEncoding::utf8 ? wideFrom(CP_UTF8, text, true)
                                                      : wideFromUtf16(text, encoding);
  if (!wide) return std::nullopt;
  return narrowFrom(*wide, CP_ACP, true);
}

std::string ansiWithStandInsFromUnicode(std::string_view text, UnicodeEncoding encoding) {
  std::wstring wide;
  if (encoding == UnicodeEncoding::utf8) {
    // Not strict: a sequence that is not UTF-8 becomes U+FFFD.
    wide = wideFrom(CP_UTF8, text, false).value_or(std::wstring());
  } else {
    const bool odd = text.size() % 2 != 0;
    wide = wideFromUtf16(text.substr(0, text.size() - (odd ? 1 : 0)), encoding).value_or(L"");
    if (odd) wide += L'\xFFFD';
  }
  return narrowFrom(wide, CP_ACP, false).value_or(std::string());
}

std::optional<std::string> ansiFromWide(std::wstring_view wide) {
  return narrowFrom(wide, CP_ACP, true);
}

std::string ansiForMessage(std::wstring_view wide) {
  return narrowFrom(wide, CP_ACP, false).value_or(std::string());
}

std::optional<std::string> ansiToOem(std::string_view text) {
  if (GetACP() == GetOEMCP()) return std::string(text);
  const auto wide = wideFromAnsi(text, true);
  if (!wide) return std::nullopt;
  return narrowFrom(*wide, GetOEMCP(), true);
}

bool isValidAnsi(std::string_view text) { return wideFromAnsi(text, true).has_value(); }

namespace {

// Whether `lead`, a lead byte of the two-byte ANSI code page, and `trail`
// make one character of it. The system is asked once per pair; a run meets
// few pairs.
bool makesDoubleByteCharacter(unsigned char lead, unsigned char trail) {
  enum : unsigned char { unknown, character, noCharacter };
  static std::array<unsigned char, 0x10000> pairs{};
  unsigned char& known = pairs[(static_cast<std::size_t>(lead) << 8U) | trail];
  if (known == unknown) {
    const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t wide[2] = {};
    const bool one = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, wide, 2) == 1;
    known = one ? character : noCharacter;
  }
  return known == character;
}

}  // namespace

std::size_t ansiCharacterLength(std::string_view text) {
  static const bool utf8 = GetACP() == CP_UTF8;
  if (utf8) return utf8CharacterLength(text);
  const auto lead = static_cast<unsigned char>(text[0]);
  if (text.size() < 2 || !IsDBCSLeadByte(lead)) return 1;
  // A lead byte without a byte that completes it stands alone, as in UTF-8.
  return makesDoubleByteCharacter(lead, static_cast<unsigned char>(text[1])) ? 2 : 1;
}

unsigned ansiCodePage() { return GetACP(); }

unsigned oemCodePage() { return GetOEMCP(); }

}  // namespace brennholtzgate
