// The exe's test points: inert unless a test sets the environment variables.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/test_points.h"

namespace brennholtzgate {

bool stopsAtTestPoint(const std::string& point) {
  const char* const wanted = std::getenv("BRENNHOLTZGATE_TEST_POINT");
  const char* const file = std::getenv("BRENNHOLTZGATE_TEST_POINT_FILE");
  if (wanted == nullptr || file == nullptr || point != wanted) return false;
  const HANDLE signal =
      CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (signal == INVALID_HANDLE_VALUE) return false;
  CloseHandle(signal);
  while (GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES) Sleep(10);
  return false;
}

}  // namespace brennholtzgate
