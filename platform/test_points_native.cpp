// The native build's test points: handlers a test sets.
#include <functional>
#include <string>
#include <utility>

#include "platform/test_points.h"

namespace brennholtzgate {

namespace {

// Empty until setTestPointHandlers is called, so that by default every point does nothing and no
// step fails.
std::function<void(const std::string&)> pauseHandler;
std::function<bool(const std::string&)> failHandler;

}  // namespace

void pauseAtTestPoint(std::string_view point) {
  if (pauseHandler) pauseHandler(std::string(point));
}

bool failsAtTestPoint(std::string_view point) {
  // The pause comes first, as in the other builds; if the pause handler throws, the fail handler
  // is never asked.
  pauseAtTestPoint(point);
  return failHandler && failHandler(std::string(point));
}

void setTestPointHandlers(std::function<void(const std::string& point)> pause,
                          std::function<bool(const std::string& point)> fail) {
  pauseHandler = std::move(pause);
  failHandler = std::move(fail);
}

}  // namespace brennholtzgate
