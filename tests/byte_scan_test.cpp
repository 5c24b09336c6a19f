#include "files/byte_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/input_file.h"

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

// The same, by the plain line rule and a scan of each line on its own.
std::vector<std::pair<std::string, unsigned>> expectedLines(const std::string& text) {
  std::vector<std::pair<std::string, unsigned>> lines;
  std::size_t at = 0;
  std::string_view line;
  while (nextLine(text, at, line)) lines.emplace_back(line, scanBytes(line));
  return lines;
}

// Every byte that matters, and the line ends, at every position of lines
// shorter and longer than a word, and at the end of the text: the scan goes
// eight bytes a step and must miss none, nor take one from the next line.
TEST(ScanLine, AgreesWithTheLineRuleAtEveryPosition) {
  const std::string specials[] = {"\"", "%", "\xE4", "\x01", "\t", "\r", "\n", "\r\n", "\x7F"};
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

}  // namespace
}  // namespace brennholtzgate
