// Conversions between the code pages and UTF-16, every one a Win32 call.
#include <windows.h>

#include <climits>
#include <optional>
#include <string>

#include "platform/code_pages.h"
#include "platform/narrowing_flags.h"
#include "platform/wide_text_win32.h"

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

std::size_t ansiCharacterLength(char lead) {
  static const bool utf8 = GetACP() == CP_UTF8;
  const auto byte = static_cast<unsigned char>(lead);
  if (!utf8) return IsDBCSLeadByte(byte) ? 2 : 1;
  // A byte that begins no UTF-8 character stands alone: text that is not
  // valid UTF-8 is refused where it is used.
  if (byte >= 0xC2 && byte <= 0xDF) return 2;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  return 1;
}

unsigned ansiCodePage() { return GetACP(); }

unsigned oemCodePage() { return GetOEMCP(); }

}  // namespace brennholtzgate
