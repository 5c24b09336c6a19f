// The flags each code page is converted to with: UTF-8, the ANSI and OEM code
// page of a Windows set to "Use Unicode UTF-8 for worldwide language
// support", refuses those of the other code pages, and Wine does not, so a
// run there cannot show it. Windows only.
#include "platform/narrowing_flags.h"

#include <gtest/gtest.h>

namespace brennholtzgate {
namespace {

TEST(NarrowingFlags, FitEachCodePage) {
  const struct {
    UINT codePage;
    bool strict;
    DWORD flags;
    bool reportsMissing;
  } cases[] = {
      {1252, true, WC_NO_BEST_FIT_CHARS, true},
      {1252, false, WC_NO_BEST_FIT_CHARS, false},
      {437, true, WC_NO_BEST_FIT_CHARS, true},
      {932, true, WC_NO_BEST_FIT_CHARS, true},
      {932, false, WC_NO_BEST_FIT_CHARS, false},
      {65001, true, WC_ERR_INVALID_CHARS, false},
      {65001, false, 0, false},
      {65000, true, 0, false},
  };
  for (const auto& c : cases) {
    const NarrowingFlags narrowing = narrowingFlags(c.codePage, c.strict);
    EXPECT_EQ(narrowing.flags, c.flags) << c.codePage << (c.strict ? " strict" : "");
    EXPECT_EQ(narrowing.reportsMissing, c.reportsMissing)
        << c.codePage << (c.strict ? " strict" : "");
  }
}

}  // namespace
}  // namespace brennholtzgate
