#include "inputs/project_file.h"

#include "driver/console.h"
#include "driver/globals.h"
#include "files/errors.h"
#include "files/input_file.h"

namespace brennholtzgate {
namespace {

constexpr std::string_view folderNameKey = "FolderName=";

// A drive letter and colon, two backslashes, or any backslash in second place.
bool isSourceLine(std::string_view line) {
  return line.size() >= 2 && (line[1] == ':' || line[1] == '\\');
}

// The line between double quotes, built with one allocation and one copy.
void appendEntry(std::string_view line) {
  std::string entry(line.size() + 2, '"');
  line.copy(entry.data() + 1, line.size());
  entryQueue.push_back(std::move(entry));
}

}  // namespace

void readProjectFile(std::string path) {
  std::string text;
  if (!readInputFile(path, text)) {
    printLine("File Not Found: " + path);
    throw bad_open(path);
  }

  bool haveFolderName = false;
  long lineNumber = 0;
  std::size_t at = 0;
  std::string_view line;
  while (nextLine(text, at, line)) {
    ++lineNumber;
    if (isSourceLine(line)) {
      // A double quote would close the entry's quotes early in every batch
      // line, a control character end or cut the line; no Windows path holds
      // either.
      const UnsafeByte unsafe = findUnsafeByte(line);
      if (unsafe != UnsafeByte::none) throw bad_source_line(path, lineNumber, unsafe);
      appendEntry(line);
    } else if (!haveFolderName && line.substr(0, folderNameKey.size()) == folderNameKey) {
      // The folder name goes into the list file between double quotes.
      const std::string_view value = line.substr(folderNameKey.size());
      const UnsafeByte unsafe = findUnsafeByte(value);
      if (unsafe != UnsafeByte::none) {
        throw bad_line(unsafeByteText(unsafe) + " in the FolderName= value", lineNumber, path);
      }
      cmaFile = std::string(value);
      haveFolderName = true;
    }
  }
}

}  // namespace brennholtzgate
