#include "inputs/build_config.h"

#include <boost/algorithm/string/trim.hpp>

#include "files/errors.h"
#include "files/input_file.h"
#include "inputs/input_errors.h"
#include "platform/code_pages.h"
#include "platform/file_system.h"
#include "text/byte_scan.h"

namespace brennholtzgate {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "D:Build" names a folder relative to the current folder of drive D, which
// the batch files, run from another folder, would resolve anew. A drive alone
// ("D:") becomes "D:\qac\", which is absolute; "/" is a separator as "\" is.
bool isDriveRelative(const std::string& value) {
  return value.size() > 2 && isAsciiLetter(value[0]) && value[1] == ':' && value[2] != '\\' &&
         value[2] != '/';
}

// The value becomes the working folder: every generated file is opened in it
// and every batch file names it.
void checkTmpValue(const std::string& value, long lineNumber, const std::string& path) {
  refuseUnsafeValue(value, "tmp=", lineNumber, path);
  if (!isValidAnsi(value)) throw invalidAnsiLine(lineNumber, path);
  if (isDriveRelative(value)) {
    throw bad_line("Drive-relative tmp= value " + value, lineNumber, path);
  }
}

}  // namespace

std::string readBuildConfigTmp(std::string path) {
  std::string value;
  long valueLineNumber = 0;
  const char* valueNotConvertedFrom = nullptr;
  long lineNumber = 0;
  const auto takeLines = [&](std::string_view text, const char* notConvertedFrom) {
    std::size_t at = 0;
    std::string_view lineText;
    unsigned found = 0;  // what the line holds is checked on the value alone
    while (scanLine(text, at, lineText, found)) {
      ++lineNumber;
      // The length counts as read, before trimming: "tmp=" alone is skipped
      // and keeps an earlier value, "tmp= " empties it.
      if (lineText.size() < 5) continue;
      std::string line(lineText);
      boost::algorithm::trim(line);
      if (line.compare(0, 4, "tmp=") == 0) {
        value = line.substr(4);
        valueLineNumber = lineNumber;
        valueNotConvertedFrom = notConvertedFrom;
      }
    }
  };
  InputStorage storage;
  if (!readInputFile(path, storage, takeLines)) {
    if (pathExists(path)) throw bad_open(path);
    return std::string();
  }
  // Only the line that counts can stop the run.
  if (valueNotConvertedFrom != nullptr) {
    throw unconvertedLine(valueNotConvertedFrom, valueLineNumber, path);
  }
  if (valueLineNumber != 0) checkTmpValue(value, valueLineNumber, path);
  return value;
}

}  // namespace brennholtzgate
