// The console: a line for it is written in UTF-16, so that it shows the ANSI
// text right whatever its code page.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/wide_text_win32.h"

namespace brennholtzgate {

bool standardOutputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void bufferStandardOutput() { std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{64} * 1024); }

namespace {

bool writeConsoleText(const std::wstring& text) {
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  const wchar_t* next = text.data();
  std::size_t left = text.size();
  // One call for every line of ours; the loop only takes up a console that
  // writes a long line in parts.
  while (left > 0) {
    DWORD written = 0;
    const DWORD count = left > 0x10000 ? 0x10000 : static_cast<DWORD>(left);
    if (!WriteConsoleW(console, next, count, &written, nullptr) || written == 0) {
      // Nothing shown: the caller writes the bytes instead. Part of it shown:
      // writing it again would show it twice.
      return next != text.data();
    }
    next += written;
    left -= written;
  }
  return true;
}

}  // namespace

std::wstring consoleText(std::string_view line) {
  // Not strict: a console line shows what it can rather than nothing.
  std::wstring text = wideFromAnsi(line, false).value_or(std::wstring());
  text += L"\r\n";
  return text;
}

bool writeConsoleLine(std::string_view line) { return writeConsoleText(consoleText(line)); }

bool writeWideConsoleLine(std::wstring_view line) {
  std::wstring text(line);
  text += L"\r\n";
  return writeConsoleText(text);
}

}  // namespace brennholtzgate
