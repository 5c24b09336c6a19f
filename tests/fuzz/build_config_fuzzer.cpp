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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::scratchPath("BuildConfig.txt");
  fuzz::writeAll(path, input);

  std::string expected;
  for (const std::string& line : fuzz::linesOf(fuzz::textOf(input))) {
    if (line.size() < 5) continue;
    const std::string text = trimmed(line);
    if (text.rfind("tmp=", 0) == 0) expected = text.substr(4);
  }
  const char drive = expected.empty() ? '\0' : expected[0];
  const bool driveLetter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
  const bool driveRelative = expected.size() > 2 && driveLetter && expected[1] == ':' &&
                             expected[2] != '\\' && expected[2] != '/';
  const bool expectRefused = fuzz::holdsUnsafeByte(expected) || driveRelative;
  const bool exact = !fuzz::hasByteOrderMark(input);
  std::string value;
  try {
    value = brennholtzgate::readBuildConfigTmp(path);
  } catch (const brennholtzgate::bad_line&) {
    fuzz::require(!exact || expectRefused, "only an unsafe or drive-relative value is refused");
    return 0;
  }
  fuzz::require(!fuzz::holdsUnsafeByte(value),
                "no accepted value holds a double quote or a byte below 0x20");
  if (!exact) return 0;
  fuzz::require(!expectRefused, "an unsafe or drive-relative value is refused");
  fuzz::require(value == expected, "the last tmp= line's trimmed value");
  return 0;
}
