// The native build's test points: a handler a test sets.
#include <functional>
#include <string>
#include <utility>

#include "platform/test_points.h"

namespace brennholtzgate {

namespace {

std::function<bool(const std::string&)> testPointHandler;

}  // namespace

bool stopsAtTestPoint(const std::string& point) {
  return testPointHandler && testPointHandler(point);
}

void setTestPointHandler(std::function<bool(const std::string& point)> handler) {
  testPointHandler = std::move(handler);
}

}  // namespace brennholtzgate
