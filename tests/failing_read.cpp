// A stand-in for the C library's read() in the native test program, so that
// a test can make reading fail after some bytes, as a disk that stops
// answering does. The program's own read() comes before the C library's for
// every caller, the C++ library's file streams included. Nothing changes
// until a test arms it.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "tests/test_support.h"

namespace {

std::string failingPath;  // empty: every read is the system's
std::size_t bytesBeforeFailure = 0;

bool isFailingFile(int descriptor) {
  if (failingPath.empty()) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  char target[4096];
  const ssize_t length = readlink(link, target, sizeof target);
  return length > 0 && std::string(target, static_cast<std::size_t>(length)) == failingPath;
}

ssize_t systemRead(int descriptor, void* buffer, std::size_t count) {
  return syscall(SYS_read, descriptor, buffer, count);
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, std::size_t count) {
  if (!isFailingFile(descriptor)) return systemRead(descriptor, buffer, count);
  if (bytesBeforeFailure == 0) {
    errno = EIO;
    return -1;
  }
  const ssize_t got = systemRead(descriptor, buffer, std::min(count, bytesBeforeFailure));
  if (got > 0) bytesBeforeFailure -= static_cast<std::size_t>(got);
  return got;
}

namespace brennholtzgate::testing {

void failReadsOf(const std::string& path, std::size_t afterBytes) {
  char resolved[4096];
  failingPath = realpath(path.c_str(), resolved) != nullptr ? resolved : path;
  bytesBeforeFailure = afterBytes;
}

void stopFailingReads() { failingPath.clear(); }

}  // namespace brennholtzgate::testing
