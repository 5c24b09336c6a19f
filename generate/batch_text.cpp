/*
 * Turns values into batch-file text: batchText scans each value once and returns it unchanged when
 * it is ASCII without "%"; otherwise it converts the value to the OEM code page, doubles each "%"
 * and keeps the result in the caller's scratch. setCommand and pathCommand build the environment
 * lines on it and quote them when an unquoted line would split. checkCodePageOfLocations refuses
 * the two locations before any file is written.
 */
#include "generate/batch_text.h"

#include "files/errors.h"
#include "generate/batch_errors.h"
#include "platform/code_pages.h"
#include "state/globals.h"
#include "text/byte_scan.h"

namespace brennholtzgate {
namespace {

// By characters: the second byte of a two-byte character can be a "|" or a
// "^", which the command interpreter, reading characters, does not see.
bool breaksUnquotedLine(std::string_view value) {
  for (std::size_t at = 0; at < value.size(); at = nextCharacter(value, at)) {
    const char c = value[at];
    if (c == '&' || c == '|' || c == '<' || c == '>' || c == '^') return true;
  }
  return false;
}

bool isAscii(std::string_view text) { return (scanBytes(text) & byte_scan::nonAscii) == 0; }

[[noreturn]] void throwBadCodePage(std::string path) {
  throw bad_code_page(std::move(path), ansiCodePage(), oemCodePage());
}

bool oemCanHold(std::string_view value) { return isAscii(value) || ansiToOem(value).has_value(); }

}  // namespace

std::string_view batchText(std::string_view value, std::string& scratch) {
  const unsigned found = scanBytes(value);
  const bool ascii = (found & byte_scan::nonAscii) == 0;
  const bool percent = (found & byte_scan::percentSign) != 0;
  // The common case makes no copy: the view of the caller's text is returned.
  if (ascii && !percent) return value;

  std::string oem;
  std::string_view text = value;
  if (!ascii) {
    auto converted = ansiToOem(value);
    if (!converted) throwBadCodePage(std::string(value));
    oem = std::move(*converted);
    text = oem;
  }
  if (!percent) {
    scratch = std::move(oem);
    return scratch;
  }
  scratch.clear();
  // Eight spare bytes let up to eight doubled "%" fit without the string growing again.
  scratch.reserve(text.size() + 8);
  for (const char c : text) {
    scratch += c;
    if (c == '%') scratch += '%';
  }
  return scratch;
}

std::string setCommand(std::string_view name, std::string_view value) {
  std::string scratch;
  const std::string_view text = batchText(value, scratch);
  std::string line;
  // For example, a value "C:\A&B" gives set "NAME=C:\A&B", where the quotes keep the "&" from
  // splitting the line.
  if (breaksUnquotedLine(value)) {
    line.append("set \"").append(name).append("=").append(text).append("\"");
  } else {
    line.append("set ").append(name).append("=").append(text);
  }
  return line;
}

std::string pathCommand(std::string_view qacBin) {
  // %QACBIN% is expanded before the line is split, so a folder holding "&" would split an unquoted
  // line.
  if (breaksUnquotedLine(qacBin)) return "set \"PATH=%QACBIN%;%PATH%\"";
  return "set PATH=%QACBIN%;%PATH%";
}

void checkCodePageOfLocations() {
  // Every other value but the entries is one of these followed by ASCII text.
  if (!oemCanHold(qacLoc)) throwBadCodePage(qacLoc);
  if (!oemCanHold(qacWorkingLoc)) throwBadCodePage(qacWorkingLoc);
}

}  // namespace brennholtzgate
