#pragma once

// What the batch writers refuse before any file is written: a batch file
// that names another path, or skips one, is worse than none.
#include <string>
#include <utility>

#include "files/errors.h"

namespace brennholtzgate {

// A batch line longer than the command interpreter reads: it would refuse the
// line, and the analysis would miss what it names.
class bad_line_length : public file_error {
 public:
  explicit bad_line_length(std::string filePath)
      : file_error(
            "Path makes a batch line longer than the command interpreter reads (8190 "
            "characters)",
            std::move(filePath)) {}
};

// A path that a batch file cannot name: the command interpreter reads batch
// files in the OEM code page, which lacks one of the path's characters.
class bad_code_page : public file_error {
 public:
  bad_code_page(std::string filePath, unsigned ansiCodePage, unsigned oemCodePage)
      : file_error(
            "Path cannot be written for the command interpreter (a character of ANSI "
            "code page " +
                std::to_string(ansiCodePage) + " is missing from OEM code page " +
                std::to_string(oemCodePage) + ")",
            std::move(filePath)) {}
};

}  // namespace brennholtzgate
