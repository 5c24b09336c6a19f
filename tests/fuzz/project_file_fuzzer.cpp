// Any bytes as a project file: the reader takes exactly the source lines and
// the first folder name, rejects a source line or that folder name when it
// holds a double quote or a control character, and every entry comes out in
// the list file byte for byte. With a byte order mark the text is converted
// first; then no accepted entry or folder name holds such a byte either.
#include <cstdint>

#include "files/errors.h"
#include "files/output_set.h"
#include "generate/list_file.h"
#include "inputs/input_errors.h"
#include "inputs/project_file.h"
#include "state/globals.h"
#include "tests/fuzz/fuzz_support.h"
#include "text/byte_scan.h"

namespace bhg = brennholtzgate;

namespace {

// What the rules expect of `input`; false when they refuse it.
bool expectedRun(const std::string& input, std::deque<std::string>& entries, std::string& cmaFile) {
  bool haveFolderName = false;
  for (const std::string& line : fuzz::linesOf(fuzz::textOf(input))) {
    if (line.size() >= 2 && (line[1] == ':' || line[1] == '\\')) {
      if (fuzz::holdsUnsafeByte(line)) return false;
      entries.push_back(line);
    } else if (!haveFolderName && line.rfind("FolderName=", 0) == 0) {
      cmaFile = line.substr(11);
      if (fuzz::holdsUnsafeByte(cmaFile)) return false;
      haveFolderName = true;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string project = fuzz::scratchPath("project.prj");
  const std::string list = fuzz::scratchPath("list.txt");
  fuzz::writeAll(project, input);

  const bool exact = !fuzz::hasByteOrderMark(input);
  std::deque<std::string> expectedEntries;
  std::string expectedCmaFile = "cmaFile";
  const bool expectAccepted = expectedRun(input, expectedEntries, expectedCmaFile);

  bhg::entryQueue.clear();
  bhg::cmaFile = "cmaFile";
  try {
    bhg::readProjectFile(project);
  } catch (const bhg::bad_source_line&) {
    fuzz::require(!exact || !expectAccepted, "only an unsafe source line is rejected");
    return 0;
  } catch (const bhg::bad_line&) {
    fuzz::require(!exact || !expectAccepted,
                  "only an unsafe folder name or text its mark does not fit is rejected");
    return 0;
  }
  unsigned kinds = 0;
  for (const std::string_view entry : bhg::entryQueue) {
    fuzz::require(!fuzz::holdsUnsafeByte(std::string(entry)),
                  "no accepted entry holds a double quote or a byte below 0x20");
    for (const char c : entry) {
      if (c == '%') kinds |= bhg::byte_scan::percentSign;
      if (c == '!') kinds |= bhg::byte_scan::exclamationMark;
      if (static_cast<unsigned char>(c) >= 0x80) kinds |= bhg::byte_scan::nonAscii;
    }
  }
  fuzz::require(bhg::entryByteKinds == kinds,
                "the reader tells exactly which of a byte above ASCII, % and ! the entries hold");
  fuzz::require(!fuzz::holdsUnsafeByte(bhg::cmaFile),
                "no accepted folder name holds a double quote or a byte below 0x20");
  if (!exact) return 0;
  fuzz::require(expectAccepted, "a source line or folder name with an unsafe byte is rejected");
  fuzz::require(
      std::deque<std::string>(bhg::entryQueue.begin(), bhg::entryQueue.end()) == expectedEntries,
      "entries are the source lines");
  fuzz::require(bhg::cmaFile == expectedCmaFile, "the first folder name is taken");

  bhg::OutputSet set = bhg::outputSetOf({list});
  bhg::replaceAsOneSet(set, [&] { bhg::writeListFile(set, "W\\", list); });
  std::string expectedList = "-op\"W\\\"\r\n-cmaf \"W\\" + expectedCmaFile + "\"\r\n";
  for (const std::string& entry : expectedEntries) expectedList += '"' + entry + "\"\r\n";
  fuzz::require(fuzz::readAll(list) == expectedList, "the list file holds every entry verbatim");
  return 0;
}
