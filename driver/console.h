#pragma once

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

}  // namespace brennholtzgate
