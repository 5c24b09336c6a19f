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
// created. `why`, where it is known, goes after the path in parentheses.
class bad_open : public file_error {
 public:
  explicit bad_open(std::string filePath, const std::string& why = std::string())
      : file_error("Could not open file", std::move(filePath),
                   why.empty() ? std::string() : " (" + why + ")") {}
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

// A write, flush or close failed (a full disk, an I/O error): the file on
// disk is not what we wrote. `note` says what else the failure left.
class bad_write : public file_error {
 public:
  explicit bad_write(std::string filePath, std::string note = std::string())
      : file_error("Could not write file", std::move(filePath), std::move(note)) {}
};

// A complete new file could not take the place of the old one: the set it
// belongs to was put back as it was. `notPutBack` says, for the error line,
// what could not be put back, and where an old file is kept.
class bad_replace : public file_error {
 public:
  explicit bad_replace(std::string filePath, std::string notPutBack = std::string())
      : file_error("Could not replace file", std::move(filePath), std::move(notPutBack)) {}
};

// The working folder's lock file is held: by another run writing its files
// into the same folder (two runs writing at once would leave files of both),
// or by another program that has the file of that name open.
class bad_busy_folder : public file_error {
 public:
  explicit bad_busy_folder(std::string lockFile)
      : file_error(
            "Another run is writing into the working folder, or another program holds its lock "
            "file",
            std::move(lockFile)) {}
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
