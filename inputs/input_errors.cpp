/*
 * Builds the bad_line errors whose messages name the ANSI code page.
 */
#include "inputs/input_errors.h"

#include "platform/code_pages.h"

namespace brennholtzgate {

// With encoding "UTF-8", the message reads "Character not valid in UTF-8 or missing from ANSI code
// page …".
bad_line unconvertedLine(std::string_view encoding, long lineNumber, const std::string& path) {
  return bad_line("Character not valid in " + std::string(encoding) +
                      " or missing from ANSI code page " + std::to_string(ansiCodePage()),
                  lineNumber, path);
}

bad_line invalidAnsiLine(long lineNumber, const std::string& path) {
  return bad_line("Character not valid in ANSI code page " + std::to_string(ansiCodePage()),
                  lineNumber, path);
}

}  // namespace brennholtzgate
