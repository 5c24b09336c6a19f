#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brennholtzgate {
namespace {

// The lines and findings of `text`, by scanLine.
std::vector<std::pair<std::string, unsigned>> scannedLines(const std::string& text) {
  std::vector<std::pair<std::string, unsigned>> lines;
  std::size_t at = 0;
  std::string_view line;
  unsigned found = 0;
  while (scanLine(text, at, line, found)) lines.emplace_back(line, found);
  return lines;
}

// The line rule written plainly, as the reference scanLine is held to: a
// line ends at a line feed, a carriage return directly before it belongs to
// the line end, a last line without one is still a line. Each line's
// findings come from a scan of the line on its own.
std::vector<std::pair<std::string, unsigned>> expectedLines(const std::string& text) {
  std::vector<std::pair<std::string, unsigned>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (end < text.size() && !line.empty() && line.back() == '\r') line.pop_back();
    lines.emplace_back(line, scanBytes(line));
    start = next;
  }
  return lines;
}

// The reference itself, on the cases that decide the rule.
TEST(LineRule, Cases) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r", {"a\r"}},
      {"a\rb\n", {"a\rb"}},
      {"a\r\r\n", {"a\r"}},
      {"\n\n", {"", ""}},
      {"\r\n\r\n", {"", ""}},
      {"a\nb", {"a", "b"}},
      {"a\nb\r\n", {"a", "b"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (const auto& [line, found] : expectedLines(c.text)) expected.push_back(line);
    EXPECT_EQ(expected, c.lines) << ::testing::PrintToString(c.text);
    std::vector<std::string> scanned;
    for (const auto& [line, found] : scannedLines(c.text)) scanned.push_back(line);
    EXPECT_EQ(scanned, c.lines) << ::testing::PrintToString(c.text);
  }
}

// Every byte that matters, and the line ends, at every position of lines
// shorter and longer than a word, and at the end of the text: the scan goes
// eight bytes a step and must miss none, nor take one from the next line.
TEST(ScanLine, AgreesWithTheLineRuleAtEveryPosition) {
  const std::string specials[] = {"\"", "%", "!", "\xE4", "\x01", "\t", "\r", "\n", "\r\n", "\x7F"};
  for (const std::string& special : specials) {
    for (std::size_t length = 0; length <= 20; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::string line(length, 'a');
        line.insert(at, special);
        for (const std::string& text : {line, line + "\r\n", line + "\nD:\\b.c", line + "\r"}) {
          EXPECT_EQ(scannedLines(text), expectedLines(text))
              << "special " << static_cast<int>(special[0]) << ", length " << length << ", at "
              << at;
        }
      }
    }
  }
}

// The kind each byte that matters is reported as, in text shorter than a
// word (byte by byte) and longer (a word at a time), at every position.
TEST(ScanBytes, ReportsEachKind) {
  const struct {
    char byte;
    unsigned kind;
  } cases[] = {
      {'"', byte_scan::doubleQuote},
      {'\x1F', byte_scan::controlCharacter},
      {'%', byte_scan::percentSign},
      {'!', byte_scan::exclamationMark},
      {'\x80', byte_scan::nonAscii},
      {'&', 0},
      {' ', 0},
      {'#', 0},
  };
  for (const auto& c : cases) {
    for (const std::size_t length : {std::size_t{3}, std::size_t{19}}) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, 'a');
        text[at] = c.byte;
        EXPECT_EQ(scanBytes(text), c.kind) << static_cast<int>(c.byte) << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace brennholtzgate
