// The native build has no console to convert for.
#include <string>

#include "platform/console.h"

namespace brennholtzgate {

bool standardOutputIsConsole() { return false; }

void bufferStandardOutput() {}

std::wstring consoleText(std::string_view line) {
  std::wstring text;
  for (const char c : line) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  text += L"\r\n";
  return text;
}

bool writeConsoleLine(std::string_view /*line*/) { return false; }

bool writeWideConsoleLine(std::wstring_view /*line*/) { return false; }

}  // namespace brennholtzgate
