#include <gtest/gtest.h>
#include <windows.h>

#include "tests/e2e/batch_run_support.h"

namespace brennholtzgate::e2e {
namespace {

// A project file in UTF-8 or UTF-16 with a byte order mark, as PowerShell and
// many editors write it, reads as the same file in ANSI would.
struct ProjectEncoding {
  const char* name;
  std::string byteOrderMark;
  UINT codePage;  // CP_UTF8, or 1200 (LE) and 1201 (BE) for UTF-16
};

void PrintTo(const ProjectEncoding& c, std::ostream* os) { *os << c.name; }

// `ansi`, in the ANSI code page, in `encoding` with its byte order mark.
std::string encoded(const std::string& ansi, const ProjectEncoding& encoding) {
  const std::wstring text = wide(ansi);
  std::string bytes = encoding.byteOrderMark;
  if (encoding.codePage == CP_UTF8) {
    std::string utf8(text.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    return bytes + utf8;
  }
  for (const wchar_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>((unit >> 8) & 0xFF);
    bytes += encoding.codePage == 1200 ? low : high;
    bytes += encoding.codePage == 1200 ? high : low;
  }
  return bytes;
}

const ProjectEncoding projectEncodings[] = {
    {"Utf8", "\xEF\xBB\xBF", CP_UTF8},
    {"Utf16Le", "\xFF\xFE", 1200},
    {"Utf16Be", "\xFE\xFF", 1201},
};

class Encodings : public CodePages, public ::testing::WithParamInterface<ProjectEncoding> {};

TEST_P(Encodings, ReadAsAnsiAndRunByTheInterpreter) {
  // The first line is an entry, so a byte order mark taken as text would
  // spoil it; e-acute and u-umlaut are \xE9 and \xFC in 1252.
  const std::vector<std::string> sources = {codeLoc_ + "Src\\main.c", codeLoc_ + "Src\\Caf\xE9.c"};
  const std::string ansiProject = crlfLines({sources[0],
                                             "FolderName=Pr\xFC"
                                             "f",
                                             "[Files]", sources[1]});
  checkBatchFilesRun(sources, encoded(ansiProject, GetParam()));
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"),
            crlfLines({"-op\"" + workingLoc_ + "\"",
                       "-cmaf \"" + workingLoc_ +
                           "Pr\xFC"
                           "f\"",
                       "\"" + sources[0] + "\"", "\"" + sources[1] + "\""}));
}

INSTANTIATE_TEST_SUITE_P(Cases, Encodings, ::testing::ValuesIn(projectEncodings),
                         testing::caseName<ProjectEncoding>);

}  // namespace
}  // namespace brennholtzgate::e2e
