#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace brennholtzgate {

// Named points between the steps of a run, at which a test can pause it (to
// kill it there and see what a killed run leaves, to release a file the run
// waits for, or to start a second run while the first holds the folder) or
// make the step after the point fail. Only test builds have them: the
// shipped exe links test_points_off.cpp, where every point does nothing and
// nothing is read from the environment; the test build of the exe links
// test_points_win32.cpp, and the native build, which is never shipped,
// test_points_native.cpp.

// The names of the points; a step of a file of the set is named with the
// file's number, from 1: "backup 1", "place 3".
namespace test_point {
constexpr std::string_view holdingTheFolder = "holding the folder";
constexpr std::string_view fileHeld = "held";
constexpr std::string_view backup = "backup";
constexpr std::string_view place = "place";
constexpr std::string_view removeBackup = "remove";

inline std::string ofFile(std::string_view step, std::size_t index) {
  return std::string(step) + " " + std::to_string(index + 1);
}
}  // namespace test_point

// Pauses the run at `point` when a test asks for it. The test build of the
// exe pauses at the point that the environment variable
// BRENNHOLTZGATE_TEST_POINT names: it creates the file that
// BRENNHOLTZGATE_TEST_POINT_FILE names (a new one: an existing file stays as
// it is, and the run goes on) and goes on once the test has removed it.
void pauseAtTestPoint(std::string_view point);

// Whether a test makes the step after `point` fail; it pauses there first as
// pauseAtTestPoint does.
bool failsAtTestPoint(std::string_view point);

#ifndef _WIN32
// The native build's handlers; an empty one restores the default, which
// does nothing. `pause` may throw, as a run killed there stops; `fail` says
// whether the step after the point fails.
void setTestPointHandlers(std::function<void(const std::string& point)> pause,
                          std::function<bool(const std::string& point)> fail = {});
#endif

}  // namespace brennholtzgate
