#pragma once

// How the Win32 file calls UTF-16 to a code page; Windows builds only.
#include <windows.h>

namespace brennholtzgate {

// The flags of WideCharToMultiByte for `codePage`, a code page number as the
// system resolves CP_ACP or CP_OEMCP (GetACP(), GetOEMCP()), never those two.
struct NarrowingFlags {
  DWORD flags;
  // Whether the call takes the used-default pointer, which tells that a
  // character was missing.
  bool reportsMissing;
};

// With `strict`, a character the code page lacks must be found: a single- or
// double-byte code page says so through the used-default pointer, with best
// fit off (a near character would name another file). UTF-8 (65001, the
// ANSI and OEM code page of a Windows set to "Use Unicode UTF-8 for
// worldwide language support") and UTF-7 take neither: the call fails with
// ERROR_INVALID_FLAGS or ERROR_INVALID_PARAMETER. UTF-8 lacks no character;
// a lone surrogate is refused by WC_ERR_INVALID_CHARS, which only it takes.
// Wine takes any of them, so only this table shows the difference.
constexpr NarrowingFlags narrowingFlags(UINT codePage, bool strict) {
  if (codePage == CP_UTF8) return {strict ? static_cast<DWORD>(WC_ERR_INVALID_CHARS) : 0, false};
  if (codePage == CP_UTF7) return {0, false};
  return {WC_NO_BEST_FIT_CHARS, strict};
}

}  // namespace brennholtzgate
