#include "inputs/project_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <optional>
#include <vector>

#include "files/errors.h"
#include "platform/code_pages.h"
#include "state/globals.h"
#include "tests/test_support.h"
#include "text/byte_scan.h"

namespace brennholtzgate {
namespace {

using testing::readBytes;
using testing::writeBytes;

// `text` in UTF-16 with its byte order mark, in either byte order.
std::string utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

struct ProjectCase {
  const char* name;
  std::string content;
  std::vector<std::string> entries;  // the paths, without the quotes the writers add
  std::string cmaFile;
};

void PrintTo(const ProjectCase& c, std::ostream* os) { *os << c.name; }

class ProjectFileRules : public testing::TempFolderTest,
                         public ::testing::WithParamInterface<ProjectCase> {};

TEST_P(ProjectFileRules, CollectsEntriesAndFolderName) {
  const ProjectCase& c = GetParam();
  const std::string path = pathOf("_qac_gui.prj");
  writeBytes(path, c.content);
  readProjectFile(path);
  EXPECT_EQ(testing::entries(), c.entries);
  EXPECT_EQ(cmaFile, c.cmaFile);
}

const ProjectCase projectCases[] = {
    {"DriveLetterPath",
     "D:\\Work\\Proj\\Src\\main.c\n",
     {"D:\\Work\\Proj\\Src\\main.c"},
     "cmaFile"},
    {"NetworkPath", "\\\\server\\share\\a.c\n", {"\\\\server\\share\\a.c"}, "cmaFile"},
    {"OneCharacterFirstComponent", "a\\b.c\nab\\c.c\n", {"a\\b.c"}, "cmaFile"},
    {"LeadingBlankOrTabIgnored", " D:\\a.c\n\tD:\\b.c\n", {}, "cmaFile"},
    {"TrailingBlanksStayInside", "D:\\a.c  \n", {"D:\\a.c  "}, "cmaFile"},
    {"DriveAndColonOnly", "D:\n", {"D:"}, "cmaFile"},
    {"ShortLinesIgnored", "\n:\n\\\nD\n", {}, "cmaFile"},
    {"DuplicatesKeptInFileOrder",
     "D:\\a.c\nFolderName=Proj\n[Section]\nD:\\b.c\nD:\\a.c\n",
     {"D:\\a.c", "D:\\b.c", "D:\\a.c"},
     "Proj"},
    {"EmptyFolderName", "FolderName=\n", {}, ""},
    {"FirstFolderNameWins", "FolderName=First\nFolderName=Second\n", {}, "First"},
    {"FolderNameOtherCaseIgnored", "foldername=Proj\nFOLDERNAME=Proj\n", {}, "cmaFile"},
    // The key counts only at the start of a line.
    {"FolderNameNotAtStartIgnored",
     "  FolderName=Early\nx FolderName=Y\nFolderName=Proj\n",
     {},
     "Proj"},
    {"FolderNameKeepsBlanksAndEquals", "FolderName= a=b \n", {}, " a=b "},
    // A source path line is never a folder-name line.
    {"SourceLineBeforeFolderNameTest", "F:olderName=x\n", {"F:olderName=x"}, "cmaFile"},
    {"EmptyFile", "", {}, "cmaFile"},
    // The same project in UTF-8 and UTF-16 with a byte order mark reads as
    // it does in ANSI: the first line is an entry, the mark no part of it.
    {"Utf8WithByteOrderMark",
     "\xEF\xBB\xBF"
     "D:\\Caf\xC3\xA9.c\r\nFolderName=Pr\xC3\xBC"
     "f\r\n",
     {"D:\\Caf\xE9.c"},
     "Pr\xFC"
     "f"},
    {"Utf16LeWithByteOrderMark",
     utf16(u"D:\\Caf\u00E9.c\r\nFolderName=Pr\u00FCf\r\n", false),
     {"D:\\Caf\xE9.c"},
     "Pr\xFC"
     "f"},
    {"Utf16BeWithByteOrderMark",
     utf16(u"D:\\Caf\u00E9.c\nFolderName=Pr\u00FCf", true),
     {"D:\\Caf\xE9.c"},
     "Pr\xFC"
     "f"},
    // Lines the reader does not use may hold what the ANSI code page lacks
    // (L-stroke, an emoji), or what is no valid UTF-8.
    {"Utf8IgnoredLineAnsiLacks",
     "\xEF\xBB\xBF"
     "Author=\xC5\x81ukasz\r\nD:\\a.c\r\n",
     {"D:\\a.c"},
     "cmaFile"},
    {"Utf16EmojiInComment",
     utf16(u"# \U0001F600 done\r\nD:\\a.c\r\nFolderName=P\r\n", false),
     {"D:\\a.c"},
     "P"},
    {"Utf8InvalidInIgnoredLine",
     "\xEF\xBB\xBF"
     "x\xC3(\nD:\\a.c",
     {"D:\\a.c"},
     "cmaFile"},
    {"Utf8SecondFolderNameAnsiLacks",
     "\xEF\xBB\xBF"
     "FolderName=P\nFolderName=\xC5\x81\n",
     {},
     "P"},
    // Two marked files joined into one: the second mark is no part of the
    // line it begins.
    {"Utf8FilesJoined",
     "\xEF\xBB\xBF"
     "D:\\a.c\r\n\xEF\xBB\xBF"
     "D:\\b.c\r\n",
     {"D:\\a.c", "D:\\b.c"},
     "cmaFile"},
    {"Utf16FilesJoined",
     utf16(u"D:\\a.c\r\n", false) + utf16(u"D:\\b.c\r\n", false),
     {"D:\\a.c", "D:\\b.c"},
     "cmaFile"},
    // Without a mark, bytes are ANSI and nothing is guessed.
    {"Utf8WithoutMarkTakenAsAnsi", "D:\\Caf\xC3\xA9.c\n", {"D:\\Caf\xC3\xA9.c"}, "cmaFile"},
    {"CrLfLineEnds", "D:\\a.c\r\nFolderName=Proj\r\nD:\\b.c\r\n", {"D:\\a.c", "D:\\b.c"}, "Proj"},
    {"LastLineWithoutLineEnd", "D:\\a.c\nD:\\b.c", {"D:\\a.c", "D:\\b.c"}, "cmaFile"},
    {"HighBytesCopied", "D:\\\xe4\xf6\xffx.c\n", {"D:\\\xe4\xf6\xffx.c"}, "cmaFile"},
    // Lines that are neither source lines nor the first folder name may hold
    // anything.
    {"ControlCharactersInIgnoredLines",
     std::string("[a\0\r\x01\"]\nFolderName=P\nFolderName=\"\t\nD:\\a.c\n", 42),
     {"D:\\a.c"},
     "P"},
    {"SpecialCharactersCopied", "D:\\R&D\\50%.c\n", {"D:\\R&D\\50%.c"}, "cmaFile"},
    // "copy /a" and "copy a+b c" end a file with one end-of-text mark
    // (Ctrl-Z), line end before it or not; in UTF-16 it is an odd byte.
    {"EndOfTextMarkAfterLastLine", "D:\\a.c\r\nD:\\b.c\x1A", {"D:\\a.c", "D:\\b.c"}, "cmaFile"},
    {"EndOfTextMarkAfterLineEnd", "D:\\a.c\r\n\x1A", {"D:\\a.c"}, "cmaFile"},
    // The first one ends the file wherever it stands, as text mode reads it.
    {"EndOfTextMarkBeforeLineEnd", "x\nD:\\a.c\x1A\n", {"D:\\a.c"}, "cmaFile"},
    {"EndOfTextMarkFollowedByText",
     "x\nD:\\a.c\x1A"
     "D:\\b.c",
     {"D:\\a.c"},
     "cmaFile"},
    {"Utf16CharacterEndOfTextMark", utf16(u"D:\\a.c\u001A", true), {"D:\\a.c"}, "cmaFile"},
    {"EndOfTextMarkInTheMiddle",
     "D:\\a.c\r\n\x1A"
     "D:\\b.c\r\nD:\\c.c\r\n",
     {"D:\\a.c"},
     "cmaFile"},
    {"Utf16EndOfTextMarkInTheMiddle",
     utf16(u"D:\\a.c\r\n\x1A"
           u"D:\\b.c\r\n",
           false),
     {"D:\\a.c"},
     "cmaFile"},
    {"Utf8EndOfTextMark",
     "\xEF\xBB\xBF"
     "D:\\a.c\x1A",
     {"D:\\a.c"},
     "cmaFile"},
    {"Utf16EndOfTextMark", utf16(u"D:\\a.c", false) + "\x1A", {"D:\\a.c"}, "cmaFile"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProjectFileRules, ::testing::ValuesIn(projectCases),
                         testing::caseName<ProjectCase>);

// The writers learn from the reader which of a byte above ASCII, a "%" and a
// "!" the entries hold, from anywhere in any entry; the folder name and free
// text do not count.
TEST_F(ProjectFileRules, WhatTheEntriesHoldIsKnown) {
  constexpr unsigned nonAscii = byte_scan::nonAscii;
  constexpr unsigned percent = byte_scan::percentSign;
  constexpr unsigned mark = byte_scan::exclamationMark;
  const struct {
    std::string content;
    unsigned kinds;
  } cases[] = {
      {"D:\\a.c\r\nD:\\b.c\r\n", 0},
      {"", 0},
      {"FolderName=50%!\xE4\nD:\\a.c\n[50%!]\n", 0},
      {"D:\\a.c\nD:\\50%.c\n", percent},
      {"D:\\a.c\nD:\\Hello!.c\n", mark},
      {"D:\\a.c\nD:\\" + std::string(20, 'x') + "!.c\n", mark},
      {"D:\\a.c\nD:\\" + std::string(20, 'x') + "\xE4.c\n", nonAscii},
      {"D:\\!\nD:\\%\xE4\n", nonAscii | percent | mark},
  };
  const std::string path = pathOf("_qac_gui.prj");
  for (const auto& c : cases) {
    testing::resetRun();
    writeBytes(path, c.content);
    readProjectFile(path);
    EXPECT_EQ(entryByteKinds, std::optional<unsigned>(c.kinds)) << c.content;
  }
}

// Paths of varied length, some 40,000 of them: the file takes several read
// blocks, and the line ends fall on both sides of their boundaries.
std::vector<std::string> manySourcePaths() {
  std::vector<std::string> paths;
  for (int i = 0; i < 40000; ++i) {
    paths.push_back("D:\\Src\\" + std::string(static_cast<std::size_t>(i % 23), 'm') + "\\f" +
                    std::to_string(i) + ".c");
  }
  return paths;
}

// No entry is cut or lost where one read block ends and the next begins,
// and a folder name in a later block still counts.
TEST_F(ProjectFileRules, EntriesAcrossReadBlocks) {
  const std::vector<std::string> paths = manySourcePaths();
  std::string content;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    content += paths[i] + (i % 2 == 0 ? "\r\n" : "\n");
    if (i == 30000) content += "FolderName=Late\r\n";
  }
  ASSERT_GT(content.size(), std::size_t{1024} * 1024);
  const std::string path = pathOf("_qac_gui.prj");
  writeBytes(path, content);
  readProjectFile(path);
  EXPECT_EQ(testing::entries(), paths);
  EXPECT_EQ(cmaFile, "Late");
}

class ProjectFileErrors : public testing::TempFolderTest {
 protected:
  void readCapturingOutput(const std::string& path) {
    testing::captureOutput(printed_, [&] { readProjectFile(path); });
  }
  std::string printed_;
};

TEST_F(ProjectFileErrors, MissingFilePrintsFileNotFound) {
  const std::string path = pathOf("missing.prj");
  EXPECT_THROW(readCapturingOutput(path), bad_open);
  EXPECT_EQ(printed_, "File Not Found: " + path + "\n");
  EXPECT_TRUE(entryQueue.empty());
  EXPECT_EQ(cmaFile, "cmaFile");
}

#ifndef _WIN32
// A device's text may never end: it is refused before it is opened (a pipe
// without a writer would not even open), and nothing is taken.
TEST_F(ProjectFileErrors, DeviceIsNotAProjectFile) {
  const std::string pipe = pathOf("pipe.prj");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), pipe}) {
    try {
      readCapturingOutput(path);
      ADD_FAILURE() << "no error raised for " << path;
    } catch (const bad_device& error) {
      EXPECT_EQ(errorLine(error), "Error: Not a file on disk: " + path);
    }
    EXPECT_EQ(printed_, "");
    EXPECT_TRUE(entryQueue.empty());
  }
}
#endif

TEST_F(ProjectFileErrors, FolderIsNotAProjectFile) {
  const std::string path = pathOf("folder.prj");
  std::filesystem::create_directory(path);
  EXPECT_THROW(readCapturingOutput(path), bad_open);
  EXPECT_EQ(printed_, "File Not Found: " + path + "\n");
}

// Lines that no Windows path holds, or text its byte order mark announces
// wrongly: the run stops with the line named, and nothing is taken.
struct RefusedCase {
  const char* name;
  std::string content;
  std::string error;  // the error line, up to ": <path>"
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const std::string missingFromAnsi =
    " or missing from ANSI code page " + std::to_string(ansiCodePage()) + " on line ";

const RefusedCase refusedCases[] = {
    {"DoubleQuoteInSourceLine", "[Name=\"ok\"]\nD:\\a.c\n\nD:\\b\".c\n",
     "Double quote in source line 4 of file"},
    {"CarriageReturnInsideSourceLine", "D:\\a.c\nD:\\a\r.c\r\n",
     "Control character in source line 2 of file"},
    {"CarriageReturnOnlyLineEnds", "FolderName=P\rD:\\a.c\rD:\\b.c\r",
     "Control character in the FolderName= value on line 1 of file"},
    {"CarriageReturnOnlyLineEndsAfterEntry", "D:\\a.c\rD:\\b.c\r",
     "Control character in source line 1 of file"},
    {"NulInSourceLine", std::string("D:\\a\0b.c\n", 9),
     "Control character in source line 1 of file"},
    {"TabInSourceLine", "D:\\a\tb.c\n", "Control character in source line 1 of file"},
    // The last control character, 0x1F, beside the first byte that is none.
    {"UnitSeparatorInSourceLine",
     "D:\\a\x1F"
     "b.c\n",
     "Control character in source line 1 of file"},
    {"UnitSeparatorInFolderName", "FolderName=P\x1F\nD:\\a.c\n",
     "Control character in the FolderName= value on line 1 of file"},
    {"DoubleQuoteInFolderName", "D:\\a.c\nFolderName=proj\" -op \"E:\\x\n",
     "Double quote in the FolderName= value on line 2 of file"},
    {"ControlCharacterInFolderName", "FolderName=P\x01\nFolderName=Q\n",
     "Control character in the FolderName= value on line 1 of file"},
    {"ControlCharacterInUtf16", utf16(u"D:\\a.c\nD:\\a\u0001.c\n", false),
     "Control character in source line 2 of file"},
    // L-stroke: neither 1252 nor Latin-1 has it.
    {"Utf16CharacterAnsiLacks", utf16(u"D:\\a.c\r\n\r\nD:\\\u0141\u00F3d\u017A.c\r\n", true),
     "Character not valid in UTF-16" + missingFromAnsi + "3 of file"},
    {"Utf16OfOddLength", utf16(u"D:\\a.c\nD:\\b.c", false) + "x",
     "Character not valid in UTF-16" + missingFromAnsi + "2 of file"},
    // Lines are counted on from one read block to the next.
    {"DoubleQuoteInALaterReadBlock",
     [] {
       std::string content;
       for (const std::string& entry : manySourcePaths()) content += entry + "\r\n";
       return content + "D:\\b\".c\r\n";
     }(),
     "Double quote in source line 40001 of file"},
    {"Utf8FolderNameAnsiLacks",
     "\xEF\xBB\xBF"
     "# \xC5\x81\nFolderName=\xC5\x81\xC3\xB3"
     "d\xC5\xBA\nD:\\a.c\n",
     "Character not valid in UTF-8" + missingFromAnsi + "2 of file"},
    {"InvalidUtf8",
     "\xEF\xBB\xBF"
     "D:\\a.c\nD:\\\xC3(.c\n",
     "Character not valid in UTF-8" + missingFromAnsi + "2 of file"},
};

class ProjectFileRefusals : public testing::TempFolderTest,
                            public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ProjectFileRefusals, NameTheLine) {
  const RefusedCase& c = GetParam();
  const std::string path = pathOf("refused.prj");
  writeBytes(path, c.content);
  try {
    readProjectFile(path);
    FAIL() << "no error raised";
  } catch (const file_error& error) {
    EXPECT_EQ(errorLine(error), "Error: " + c.error + ": " + path);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectFileRefusals, ::testing::ValuesIn(refusedCases),
                         testing::caseName<RefusedCase>);

#ifndef _WIN32
TEST_F(ProjectFileErrors, FileThatCannotBeMeasuredIsNotRead) {
  // The seek to its end, which gives a file's length, fails for this one.
  EXPECT_THROW(readCapturingOutput("/proc/self/mem"), bad_read);
}

// Reading fails after some bytes: in the first read, and in a later block
// after whole lines were handed on. Half a file is never taken for the whole.
TEST_F(ProjectFileErrors, ReadErrorIsNotEndOfFile) {
  std::string content;
  for (const std::string& entry : manySourcePaths()) content += entry + "\r\n";
  const std::string path = pathOf("failing.prj");
  writeBytes(path, content);
  for (const std::size_t failAfter : {std::size_t{10}, content.size() / 2, content.size() - 1}) {
    testing::resetRun();
    testing::failReadsOf(path, failAfter);
    EXPECT_THROW(readCapturingOutput(path), bad_read) << "failing after " << failAfter;
    testing::stopFailingReads();
  }
  testing::resetRun();
  readCapturingOutput(path);
  EXPECT_EQ(entryQueue.size(), manySourcePaths().size()) << "the same file read whole";
}
#endif

}  // namespace
}  // namespace brennholtzgate
