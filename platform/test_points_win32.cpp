// The test build of the exe: it pauses where the environment asks. Never
// linked into the exe that ships.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/test_points.h"

namespace brennholtzgate {

void pauseAtTestPoint(std::string_view point) {
  const char* const wanted = std::getenv("BRENNHOLTZGATE_TEST_POINT");
  const char* const file = std::getenv("BRENNHOLTZGATE_TEST_POINT_FILE");
  if (wanted == nullptr || file == nullptr || point != wanted) return;
  // Created new: a file of that name that is there already is no signal of
  // the test's, and stays untouched.
  const HANDLE signal =
      CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (signal == INVALID_HANDLE_VALUE) return;
  CloseHandle(signal);
  while (GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES) Sleep(10);
}

bool failsAtTestPoint(std::string_view point) {
  pauseAtTestPoint(point);
  return false;
}

}  // namespace brennholtzgate
