// Stand-ins for the C library's link() and remove() in the native test
// program, so that a test can make the folder refuse hard links, as a FAT
// volume or some network shares do, or refuse to remove the tool's own
// files, as Windows refuses for a file that another program holds. Nothing
// changes until a test arms them.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "files/output_set.h"
#include "tests/test_support.h"

namespace {

bool linksRefused = false;
int linkCalls = 0;
bool removingRefused = false;

}  // namespace

extern "C" int link(const char* existing, const char* name) {
  ++linkCalls;
  if (linksRefused) {
    errno = EPERM;
    return -1;
  }
  return static_cast<int>(syscall(SYS_linkat, AT_FDCWD, existing, AT_FDCWD, name, 0));
}

extern "C" int remove(const char* path) {
  const std::string name = std::string(path).substr(std::string(path).find_last_of('/') + 1);
  if (removingRefused && brennholtzgate::isTemporaryName(name)) {
    errno = EBUSY;
    return -1;
  }
  const int result = static_cast<int>(syscall(SYS_unlinkat, AT_FDCWD, path, 0));
  if (result == 0 || errno != EISDIR) return result;
  return static_cast<int>(syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR));
}

namespace brennholtzgate::testing {

void refuseLinks(bool refused) {
  linksRefused = refused;
  linkCalls = 0;
}

int linkAttempts() { return linkCalls; }

void refuseRemovingToolsFiles(bool refused) { removingRefused = refused; }

}  // namespace brennholtzgate::testing
