#pragma once

#include <functional>
#include <string>

namespace brennholtzgate {

// Named points between the steps of a run at which a test can stop it: to
// kill it there and see what a killed run leaves, to release a file the run
// waits for, or to start a second run while the first holds the folder.
// Without a test asking, a point does nothing.
//
// The exe stops at the point named by the environment variable
// BRENNHOLTZGATE_TEST_POINT: it creates the file named by
// BRENNHOLTZGATE_TEST_POINT_FILE and goes on once the test has removed it.
// In the native build, which is never shipped, a test sets a handler instead,
// which may also make the step after the point fail.
//
// True when the step after `point` is to fail.
bool stopsAtTestPoint(const std::string& point);

#ifndef _WIN32
// The native build's handler; an empty one restores the default.
void setTestPointHandler(std::function<bool(const std::string& point)> handler);
#endif

}  // namespace brennholtzgate
