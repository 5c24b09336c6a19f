#include "inputs/project_file.h"

#include "files/errors.h"
#include "files/input_file.h"
#include "inputs/input_errors.h"
#include "platform/code_pages.h"
#include "platform/console.h"
#include "state/globals.h"
#include "text/byte_scan.h"

namespace brennholtzgate {
namespace {

constexpr std::string_view folderNameKey = "FolderName=";

// The project file's text, which the entries of entryQueue are views of: it
// lives as long as they do, to the end of the run.
InputStorage projectText;

// A drive letter and colon, two backslashes, or any backslash as the second
// character. The second character, not byte: a line that begins with a
// two-byte character whose second byte is a backslash is free text.
bool isSourceLine(std::string_view line) {
  if (line.size() < 2) return false;
  const std::size_t second = nextCharacter(line, 0);
  return second < line.size() && (line[second] == ':' || line[second] == '\\');
}

constexpr unsigned unsafeBytes = byte_scan::doubleQuote | byte_scan::controlCharacter;

}  // namespace

void readProjectFile(std::string path) {
  bool haveFolderName = false;
  unsigned entryFindings = 0;
  long lineNumber = 0;
  const auto takeLines = [&](std::string_view text, const char* notConvertedFrom) {
    std::size_t at = 0;
    std::string_view line;
    unsigned found = 0;
    while (scanLine(text, at, line, found)) {
      ++lineNumber;
      if (isSourceLine(line)) {
        // Its stand-ins would name another file.
        if (notConvertedFrom != nullptr) throw unconvertedLine(notConvertedFrom, lineNumber, path);
        // A double quote would close the entry's quotes early in every batch
        // line, a control character end or cut the line; no Windows path
        // holds either. The scan that found the line's end tells, and tells
        // whether the batch files must convert it.
        if ((found & unsafeBytes) != 0) {
          throw bad_source_line(path, lineNumber, findUnsafeByte(line));
        }
        // Bytes above ASCII must be text of the ANSI code page.
        if ((found & byte_scan::nonAscii) != 0 && notConvertedFrom == nullptr &&
            !isValidAnsi(line)) {
          throw invalidAnsiLine(lineNumber, path);
        }
        entryFindings |= found;
        entryQueue.push_back(line);
      } else if (!haveFolderName && line.substr(0, folderNameKey.size()) == folderNameKey) {
        // The folder name goes into the list file between double quotes.
        if (notConvertedFrom != nullptr) throw unconvertedLine(notConvertedFrom, lineNumber, path);
        const std::string_view value = line.substr(folderNameKey.size());
        refuseUnsafeValue(value, folderNameKey, lineNumber, path);
        if (!isValidAnsi(value)) throw invalidAnsiLine(lineNumber, path);
        cmaFile = std::string(value);
        haveFolderName = true;
      }
    }
  };
  if (!readInputFile(path, projectText, takeLines)) {
    printLine("File Not Found: " + path);
    throw bad_open(path);
  }
  entryByteKinds = entryFindings;
}

}  // namespace brennholtzgate
