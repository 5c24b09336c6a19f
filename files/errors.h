#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace brennholtzgate {

// The program's own error family. The entry point catches it, prints one
// "Error: " line and ends the run with status 2.
class exception : public std::exception {};

// An error about one file; the path goes into the error line so that the user
// knows which file to look at.
class file_error : public exception {
 public:
  file_error(std::string message, std::string filePath, std::string note = std::string())
      : message_(std::move(message)), path_(std::move(filePath)), note_(std::move(note)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& path() const noexcept { return path_; }
  // What the error line adds after the path; empty for most errors.
  const std::string& note() const noexcept { return note_; }

 private:
  std::string message_;
  std::string path_;
  std::string note_;
};

// A file that exists but cannot be opened, or an output file that cannot be
// created.
class bad_open : public file_error {
 public:
  explicit bad_open(std::string filePath)
      : file_error("Could not open file", std::move(filePath)) {}
};

// Reading stopped before the end of the file: half a file is never used.
class bad_read : public file_error {
 public:
  explicit bad_read(std::string filePath)
      : file_error("Could not read file", std::move(filePath)) {}
};

// An input that is not a file on disk (a device or a pipe): what it holds
// may never end, and the run would read until memory runs out.
class bad_device : public file_error {
 public:
  explicit bad_device(std::string filePath)
      : file_error("Not a file on disk", std::move(filePath)) {}
};

// An input file larger than the memory the run can have for it.
class bad_size : public file_error {
 public:
  explicit bad_size(std::string filePath)
      : file_error("Not enough memory to read file", std::move(filePath)) {}
};

// A write, flush or close failed: the file on disk is not what we wrote.
class bad_write : public file_error {
 public:
  explicit bad_write(std::string filePath)
      : file_error("Could not write file", std::move(filePath)) {}
};

// A complete new file could not take the place of the old one: the set it
// belongs to was put back as it was. `notPutBack` says, for the error line,
// what could not be put back, and where an old file is kept.
class bad_replace : public file_error {
 public:
  explicit bad_replace(std::string filePath, std::string notPutBack = std::string())
      : file_error("Could not replace file", std::move(filePath), std::move(notPutBack)) {}
};

// Another run is writing its files into the same working folder: two runs
// writing at once would leave files of both.
class bad_busy_folder : public file_error {
 public:
  explicit bad_busy_folder(std::string folder)
      : file_error("Another run is writing into the working folder", std::move(folder)) {}
};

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

// The one text every error of the family is reported with.
inline std::string errorLine(const exception& error) {
  std::string line = "Error: ";
  line += error.what();
  if (const auto* fileError = dynamic_cast<const file_error*>(&error)) {
    line += ": ";
    line += fileError->path();
    line += fileError->note();
  }
  return line;
}

}  // namespace brennholtzgate
