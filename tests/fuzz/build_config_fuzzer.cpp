// Any bytes as BuildConfig.txt: the value is that of the last "tmp=" line of
// at least 5 characters, trimmed of the classic white space, and it is
// refused exactly when it holds a double quote or a control character or is
// drive-relative ("D:Build"). With a byte order mark the text is converted
// first; then no accepted value holds such a byte either.
#include <cstdint>

#include "files/errors.h"
#include "inputs/build_config.h"
#include "inputs/input_errors.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool isClassicSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isClassicSpace(text[begin])) ++begin;
  while (end > begin && isClassicSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// A line of the text as the reader takes it, and whether it converted exactly
// from its byte order mark's encoding.
struct ConvertedLine {
  std::string text;
  bool exact = true;
};

// The native build's conversion of a marked file, written out plainly: the
// text after the mark ends at the first U+001A (in UTF-16 also at a lone last
// byte 0x1A); lines end at the encoding's line feed; a mark at the start of a
// line is dropped; a character becomes its Latin-1 byte, anything else '?'
// and makes the line inexact. Lines are split as the line rule splits them.
std::vector<ConvertedLine> convertedLines(const std::string& input) {
  const bool utf8 = input.rfind("\xEF\xBB\xBF", 0) == 0;
  const bool bigEndian = input.rfind("\xFE\xFF", 0) == 0;
  const std::string mark = input.substr(0, utf8 ? 3 : 2);
  std::string body = input.substr(mark.size());
  std::vector<unsigned long> units;  // UTF-16 units, or UTF-8 bytes
  const std::size_t unit = utf8 ? 1 : 2;
  for (std::size_t at = 0; at + unit <= body.size(); at += unit) {
    const unsigned long first = static_cast<unsigned char>(body[at]);
    const unsigned long second = utf8 ? 0UL : static_cast<unsigned char>(body[at + 1]);
    units.push_back(utf8 ? first : bigEndian ? (first << 8U) | second : (second << 8U) | first);
  }
  bool oddByte = !utf8 && body.size() % 2 != 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i] == 0x1A) {
      units.resize(i);
      oddByte = false;
      break;
    }
  }
  if (oddByte && body.back() == '\x1A') oddByte = false;
  // Split at the line feeds, then convert each line.
  std::vector<ConvertedLine> lines(1);
  std::vector<std::vector<unsigned long>> encodedLines(1);
  for (const unsigned long u : units) {
    if (u == 0x0A) {
      encodedLines.emplace_back();
    } else {
      encodedLines.back().push_back(u);
    }
  }
  std::string text;
  std::vector<bool> lineExact;
  for (std::size_t n = 0; n < encodedLines.size(); ++n) {
    std::vector<unsigned long> line = encodedLines[n];
    const bool last = n + 1 == encodedLines.size();
    if (utf8 && line.size() >= 3 && line[0] == 0xEF && line[1] == 0xBB && line[2] == 0xBF) {
      line.erase(line.begin(), line.begin() + 3);
    } else if (!utf8 && !line.empty() && line[0] == 0xFEFF) {
      line.erase(line.begin());
    }
    std::string converted;
    bool exact = !(last && oddByte);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const unsigned long u = line[i];
      if (utf8 && u >= 0x80) {
        const bool trail = i + 1 < line.size() && (line[i + 1] & 0xC0U) == 0x80;
        if ((u == 0xC2 || u == 0xC3) && trail) {
          converted += static_cast<char>(((u & 0x1FU) << 6U) | (line[i + 1] & 0x3FU));
          ++i;
        } else {
          converted += '?';
          exact = false;
          while (i + 1 < line.size() && (line[i + 1] & 0xC0U) == 0x80) ++i;
        }
      } else if (u > 0xFF) {
        converted += '?';
        exact = false;
      } else {
        converted += static_cast<char>(u);
      }
    }
    if (last && oddByte) converted += '?';
    // The converted line may hold more line ends (a CR LF inside is none, a
    // CR alone stays): the line rule splits what the encoding's LF split.
    lines.back().text = converted;
    lines.back().exact = exact;
    if (!last) lines.emplace_back();
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::scratchPath("BuildConfig.txt");
  fuzz::writeAll(path, input);

  const bool marked = fuzz::hasByteOrderMark(input);
  std::vector<ConvertedLine> lines;
  if (marked) {
    lines = convertedLines(input);
  } else {
    for (const std::string& line : fuzz::linesOf(fuzz::textOf(input)))
      lines.push_back({line, true});
  }
  std::string expected;
  bool expectedExact = true;
  for (ConvertedLine& line : lines) {
    // A CR before the line feed belongs to the line end.
    if (marked && !line.text.empty() && line.text.back() == '\r' && &line != &lines.back()) {
      line.text.pop_back();
    }
    if (line.text.size() < 5) continue;
    const std::string text = trimmed(line.text);
    if (text.rfind("tmp=", 0) == 0) {
      expected = text.substr(4);
      expectedExact = line.exact;
    }
  }
  const char drive = expected.empty() ? '\0' : expected[0];
  const bool driveLetter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
  const bool driveRelative = expected.size() > 2 && driveLetter && expected[1] == ':' &&
                             expected[2] != '\\' && expected[2] != '/';
  const bool expectRefused = !expectedExact || fuzz::holdsUnsafeByte(expected) || driveRelative;
  std::string value;
  try {
    value = brennholtzgate::readBuildConfigTmp(path);
  } catch (const brennholtzgate::bad_line&) {
    fuzz::require(expectRefused,
                  "only an unsafe or drive-relative value, or a counting line that does not "
                  "convert, is refused");
    return 0;
  }
  fuzz::require(!fuzz::holdsUnsafeByte(value),
                "no accepted value holds a double quote or a byte below 0x20");
  fuzz::require(!expectRefused, "an unsafe or drive-relative value is refused");
  fuzz::require(value == expected, "the last tmp= line's trimmed value");
  return 0;
}
