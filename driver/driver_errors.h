#pragma once

// What the driver refuses: a program path the ANSI code page cannot hold, a
// project file that is one of the outputs.
#include <string>
#include <utility>

#include "files/errors.h"

namespace brennholtzgate {

// A path the system hands us that the ANSI code page cannot hold: its ANSI
// copy would name another folder. `path()` is that nearest copy, as a file or
// pipe receives the line; `widePath()` is the real name, which a console shows.
class bad_program_path : public file_error {
 public:
  bad_program_path(std::string ansiPath, std::wstring wideFilePath, unsigned ansiCodePage)
      : file_error("The program's folder or name holds a character that ANSI code page " +
                       std::to_string(ansiCodePage) + " lacks",
                   std::move(ansiPath)),
        widePath_(std::move(wideFilePath)) {}
  const std::wstring& widePath() const noexcept { return widePath_; }

 private:
  std::wstring widePath_;
};

// The project file is one of the files this run would write: writing would
// destroy the very file the entries came from.
class bad_project_file : public file_error {
 public:
  bad_project_file(std::string filePath, const std::string& output)
      : file_error(
            "Project file is the generated file " + output + ", which the run would overwrite",
            std::move(filePath)) {}
};

}  // namespace brennholtzgate
