#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace brennholtzgate {
namespace {

// Where the ANSI code page is UTF-8, a character is a whole well-formed
// sequence; every other byte is one of its own, so a ":" or "\" after it is
// still seen.
TEST(Utf8CharacterLength, WholeSequencesOnly) {
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"\xC3\xA4\\", 2},          // a umlaut
      {"\xE4\xB8\xAD:", 3},       // a CJK ideograph
      {"\xF0\x9F\x98\x80\\", 4},  // beyond the Basic Multilingual Plane
      {"\xEF\xBF\xBD", 3},        // the last lead of three bytes, whole
      {"\xF4\x8F\xBF\xBF", 4},    // U+10FFFF, the last code point
      {"\xE0\xA0\x80", 3},        // the shortest form of U+0800
      {"\xF0\x90\x80\x80", 4},    // the shortest form of U+10000
      {"\xED\x9F\xBF", 3},        // U+D7FF, just below the surrogates
      // A lead byte followed by what no continuation byte is.
      {"\xC4\\x.c", 1},
      {"\xC4:x.c", 1},
      {"\xE4:\\x.c", 1},
      {"\xE4\xB8:", 1},
      {"\xF0:", 1},
      {"\xF0\x9F\x98:", 1},
      {"\xC4\xC4", 1},
      // A lead byte at the end of the text.
      {"\xC4", 1},
      {"\xE4\xB8", 1},
      {"\xF0\x9F\x98", 1},
      // Bytes that begin no character.
      {"\x80\\", 1},
      {"\xBF\xBF", 1},
      {"\xC0\x80", 1},
      {"\xC1\xBF", 1},
      {"\xF5\x80\x80\x80", 1},
      {"\xFF:", 1},
      // Overlong forms, surrogates and code points beyond U+10FFFF.
      {"\xE0\x80\x80", 1},
      {"\xE0\x9F\xBF", 1},
      {"\xF0\x80\x80\x80", 1},
      {"\xF0\x8F\xBF\xBF", 1},
      {"\xED\xA0\x80", 1},
      {"\xED\xBF\xBF", 1},
      {"\xF4\x90\x80\x80", 1},
      // ASCII.
      {"a\xC3\xA4", 1},
      {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8CharacterLength(c.text), c.length) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace brennholtzgate
