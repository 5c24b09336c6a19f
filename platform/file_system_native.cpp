// The file system of the native build, which runs the tests of the portable
// code: POSIX calls standing for the Win32 ones.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace brennholtzgate {

PathKind pathKind(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return PathKind::missing;
  return S_ISDIR(status.st_mode) ? PathKind::directory : PathKind::file;
}

bool isDevice(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool mayBeReplaced(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return errno == ENOENT;
  if (S_ISDIR(status.st_mode) || (status.st_mode & S_IWUSR) == 0) return false;
  // As Windows' read-only attribute, the write permission holds for root too;
  // an immutable file refuses the open.
  const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  close(file);
  return true;
}

namespace {

NewFile newFileResult(int result) {
  if (result >= 0) return NewFile::created;
  return errno == EEXIST ? NewFile::exists : NewFile::failed;
}

}  // namespace

NewFile createNewFile(const std::string& path) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const NewFile result = newFileResult(file);
  if (file >= 0) close(file);
  return result;
}

NewFile createLink(const std::string& existing, const std::string& name) {
  if (link(existing.c_str(), name.c_str()) == 0) return NewFile::created;
  return errno == EEXIST ? NewFile::exists : NewFile::failed;
}

NewFile createCopy(const std::string& existing, const std::string& name) {
  const int from = open(existing.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return NewFile::failed;
  const int to = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (to < 0) {
    const NewFile result = newFileResult(to);
    close(from);
    return result;
  }
  char block[65536];
  bool readFailed = false;
  bool writeFailed = false;
  for (ssize_t got; !readFailed && !writeFailed && (got = read(from, block, sizeof block)) != 0;) {
    readFailed = got < 0;
    writeFailed = !readFailed && write(to, block, static_cast<std::size_t>(got)) != got;
  }
  close(from);
  writeFailed = close(to) != 0 || writeFailed;
  if (readFailed || writeFailed) {
    unlink(name.c_str());
    return writeFailed ? NewFile::notWritten : NewFile::failed;
  }
  return NewFile::created;
}

std::vector<std::string> fileNamesIn(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* const directory = opendir(folder.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory)) {
    if (fnmatch(pattern.c_str(), entry->d_name, 0) != 0) continue;
    if (pathKind(folder + entry->d_name) == PathKind::file) names.emplace_back(entry->d_name);
  }
  closedir(directory);
  return names;
}

bool sameFile(const std::string& first, const std::string& second) {
  struct stat firstStatus {};
  struct stat secondStatus {};
  if (stat(first.c_str(), &firstStatus) != 0 || stat(second.c_str(), &secondStatus) != 0) {
    return false;
  }
  return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

bool moveReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

}  // namespace brennholtzgate
