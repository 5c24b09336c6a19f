#include "platform/console.h"

#include <iostream>

#include "platform/code_pages.h"

namespace brennholtzgate {
namespace {

bool linesGoToConsole = false;

}  // namespace

void prepareConsoleOutput() {
  bufferStandardOutput();
  linesGoToConsole = standardOutputIsConsole();
}

void printLine(std::string_view line) {
  if (linesGoToConsole && writeConsoleLine(line)) return;
  // Buffered standard output: the flush of std::endl is the one write.
  std::cout << line << std::endl;
}

void printLineNaming(std::string_view text, std::string_view ansiName, std::wstring_view realName) {
  if (linesGoToConsole) {
    std::wstring line = consoleText(text);
    line.resize(line.size() - 2);  // without the line end consoleText adds
    line += realName;
    if (writeWideConsoleLine(line)) return;
  }
  std::cout << text << ansiName << std::endl;
}

}  // namespace brennholtzgate
