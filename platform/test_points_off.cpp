// The shipped exe's test points: none. It reads no environment variable,
// and no step of it can be paused or made to fail from outside.
#include "platform/test_points.h"

namespace brennholtzgate {

void pauseAtTestPoint(std::string_view /*point*/) {}

bool failsAtTestPoint(std::string_view /*point*/) { return false; }

}  // namespace brennholtzgate
