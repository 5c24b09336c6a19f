#pragma once

// What the readers refuse in the lines they use: a value that no Windows path
// holds, and text that would name another file once converted.
#include <string>
#include <string_view>
#include <utility>

#include "files/errors.h"
#include "text/byte_scan.h"

namespace brennholtzgate {

// What an input value holds that no Windows path holds: a double quote would
// end the quoting of every line the value lands in, a control character
// (bytes 0x00 to 0x1F) ends or cuts a line for the command interpreter and a
// path for the open calls.
enum class UnsafeByte { none, doubleQuote, controlCharacter };

inline std::string unsafeByteText(UnsafeByte found) {
  return found == UnsafeByte::doubleQuote ? "Double quote" : "Control character";
}

// A source line that cannot be a Windows path and would break the quoting of
// every generated line it lands in.
class bad_source_line : public file_error {
 public:
  bad_source_line(std::string filePath, long lineNumber, UnsafeByte found)
      : file_error(
            unsafeByteText(found) + " in source line " + std::to_string(lineNumber) + " of file",
            std::move(filePath)) {}
};

// A line of an input file that the run cannot use: a value that goes into a
// generated file and holds what no Windows path holds or names a folder the
// run cannot settle ("tmp=", "FolderName="), or text that its byte order mark
// says is Unicode and that is not valid or not held by the ANSI code page.
class bad_line : public file_error {
 public:
  bad_line(std::string problem, long lineNumber, std::string filePath)
      : file_error(std::move(problem) + " on line " + std::to_string(lineNumber) + " of file",
                   std::move(filePath)) {}
};

// The error for line `lineNumber` of `path`, which a reader uses and which
// did not convert exactly from `encoding`: another file would be named.
bad_line unconvertedLine(std::string_view encoding, long lineNumber, const std::string& path);

// The error for line `lineNumber` of `path`, which a reader uses and which
// is not valid in the ANSI code page: another file would be named.
bad_line invalidAnsiLine(long lineNumber, const std::string& path);

// The first byte of `text` that no Windows path holds: a double quote or a
// control character (0x00 to 0x1F); the double quote when it comes first.
inline UnsafeByte findUnsafeByte(std::string_view text) {
  for (const char c : text) {
    const unsigned kinds = detail::byteFindings(static_cast<unsigned char>(c));
    if ((kinds & byte_scan::doubleQuote) != 0) return UnsafeByte::doubleQuote;
    if ((kinds & byte_scan::controlCharacter) != 0) return UnsafeByte::controlCharacter;
  }
  return UnsafeByte::none;
}

// The value of `key` ("tmp=", "FolderName=") on line `lineNumber` of `path`
// goes into a generated file: raises bad_line, naming the key and the line,
// when it holds a byte that no Windows path holds.
inline void refuseUnsafeValue(std::string_view value, std::string_view key, long lineNumber,
                              const std::string& path) {
  const UnsafeByte unsafe = findUnsafeByte(value);
  if (unsafe != UnsafeByte::none) {
    throw bad_line(unsafeByteText(unsafe) + " in the " + std::string(key) + " value", lineNumber,
                   path);
  }
}

}  // namespace brennholtzgate
