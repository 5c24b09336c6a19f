#pragma once

#include <string>
#include <string_view>

namespace brennholtzgate {

// Every line the program prints goes through printLine.

// Decides, once and before the first line, where lines go: to the console
// as UTF-16 when standard output is one, otherwise to standard output as the
// ANSI bytes they are, one write per line. Until it is called, lines go to
// std::cout, as in the unit tests.
void prepareConsoleOutput();

// Prints `line` and its line end.
void printLine(std::string_view line);

// Prints `text` followed by a name the system gave in UTF-16 and the ANSI code
// page cannot hold: a console shows `realName`, so that the user can find the
// folder; a file or a pipe gets `ansiName`, the nearest ANSI bytes, as every
// line is ANSI there.
void printLineNaming(std::string_view text, std::string_view ansiName, std::wstring_view realName);

// The console calls the lines above go through: console_win32.cpp, or
// console_native.cpp where there is no console of Windows'.

// Whether standard output is a console, rather than a file, a pipe or NUL.
bool standardOutputIsConsole();

// Buffers standard output fully, so that a flushed line is one write. To a
// character device such as NUL the C runtime would otherwise write it byte by
// byte.
void bufferStandardOutput();

// What writeConsoleLine hands to the console for `line`: the line and its
// line end, converted from the ANSI code page to UTF-16.
std::wstring consoleText(std::string_view line);

// Writes `line` and its line end to the console as UTF-16, in one call, so
// that the console shows the ANSI text right whatever its code page; the
// console's code page is never changed. Returns false when the console does
// not take it.
bool writeConsoleLine(std::string_view line);

// The same for a line already in UTF-16: a name the ANSI code page cannot
// show, as the system gave it.
bool writeWideConsoleLine(std::wstring_view line);

}  // namespace brennholtzgate
