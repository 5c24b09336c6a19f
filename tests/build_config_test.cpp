#include "inputs/build_config.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "files/errors.h"
#include "inputs/input_errors.h"
#include "platform/code_pages.h"
#include "tests/test_support.h"

namespace brennholtzgate {
namespace {

using testing::writeBytes;

struct ConfigCase {
  const char* name;
  std::string content;
  std::string value;
};

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class BuildConfigRules : public testing::TempFolderTest,
                         public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(BuildConfigRules, TmpValue) {
  const ConfigCase& c = GetParam();
  const std::string path = pathOf("BuildConfig.txt");
  writeBytes(path, c.content);
  EXPECT_EQ(readBuildConfigTmp(path), c.value);
}

const ConfigCase configCases[] = {
    {"Plain", "tmp=..\\Tmp\n", "..\\Tmp"},
    {"TrimmedAtBothEnds", "  \ttmp=E:\\Build\\Tmp \t\n", "E:\\Build\\Tmp"},
    {"BlankAfterKeyStays", "tmp= ..\\Tmp\n", " ..\\Tmp"},
    {"InnerBlanksStay", "tmp=D:\\My Tmp\n", "D:\\My Tmp"},
    {"EqualsInValue", "tmp=a=b\n", "a=b"},
    {"KeyAloneIsTooShortAndKeepsEarlierValue", "tmp=E:\\a\ntmp=\n", "E:\\a"},
    {"KeyAndBlankEmptiesEarlierValue", "tmp=E:\\a\ntmp= \n", ""},
    {"BlanksBeforeShortKeyIgnored", "tmp=E:\\a\n   tmp\n", "E:\\a"},
    {"OtherLetterCaseIgnored", "TMP=a\nTmp=b\n", ""},
    {"BlankBeforeEqualsIgnored", "tmp =a\n", ""},
    {"KeyAfterCommentSignIgnored", "#tmp=a\n;tmp=b\n", ""},
    {"LastKeyWins", "tmp=a\nother=1\ntmp=b\n", "b"},
    {"CrLfLineEnds", "x=1\r\ntmp=..\\Tmp\r\ny=2\r\n", "..\\Tmp"},
    {"CrLfKeyAloneIsTooShort", "tmp=a\r\ntmp=\r\n", "a"},
    {"LastLineWithoutLineEnd", "x=1\ntmp=E:\\Build\\Tmp", "E:\\Build\\Tmp"},
    {"NoKey", "[Build]\nout=..\\Out\n", ""},
    // Only the value that counts is checked: other lines, and a tmp= line
    // that a later one replaces, may hold anything.
    {"ControlCharactersElsewhere", std::string("a=\0\"\ntmp=x\x01\"\ntmp=..\\Tmp\n", 23),
     "..\\Tmp"},
    {"DriveAlone", "tmp=D:\n", "D:"},
    {"DriveAndSlash", "tmp=D:/Build\n", "D:/Build"},
    {"ColonElsewhere", "tmp=..\\a:b\n", "..\\a:b"},
    {"Utf8WithByteOrderMark",
     "\xEF\xBB\xBFtmp=E:\\Pr\xC3\xBC"
     "f\r\n",
     "E:\\Pr\xFC"
     "f"},
    {"Utf16WithByteOrderMark", std::string("\xFF\xFEt\0m\0p\0=\0E\0:\0\\\0\xFC\0", 18), "E:\\\xFC"},
    // A marked file's lines that do not count may hold what the ANSI code
    // page lacks (L-stroke), a tmp= line that a later one replaces too.
    {"Utf8CommentAnsiLacks", "\xEF\xBB\xBF# owner: \xC5\x81ukasz\r\ntmp=E:\\T\r\n", "E:\\T"},
    {"Utf8ReplacedTmpAnsiLacks", "\xEF\xBB\xBFtmp=E:\\\xC5\x81\ntmp=E:\\T\n", "E:\\T"},
    {"Utf8LaterLineAnsiLacks", "\xEF\xBB\xBFtmp=E:\\T\n# owner: \xC5\x81ukasz\n", "E:\\T"},
    {"EmptyFile", "", ""},
    // The first end-of-text mark (Ctrl-Z) is the file's end, wherever it
    // stands: a later tmp= line does not count.
    {"EndOfTextMarkAfterValue", "tmp=E:\\T\x1A", "E:\\T"},
    {"EndOfTextMarkBeforeLineEnd", "tmp=E:\\T\x1A\r\ntmp=E:\\U\r\n", "E:\\T"},
    {"TwoEndOfTextMarks", "tmp=E:\\T\x1A\x1A", "E:\\T"},
    {"EndOfTextMarkAfterLastLine", "tmp=E:\\T\r\n\x1A", "E:\\T"},
    {"Utf8EndOfTextMarkAfterValue", "\xEF\xBB\xBFtmp=E:\\T\x1A", "E:\\T"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BuildConfigRules, ::testing::ValuesIn(configCases),
                         testing::caseName<ConfigCase>);

// A value that would put the generated files somewhere else than the batch
// files and the console say, or break the batch lines it lands in.
struct RefusedConfigCase {
  const char* name;
  std::string content;
  std::string error;  // the error line, up to ": <path>"
};

void PrintTo(const RefusedConfigCase& c, std::ostream* os) { *os << c.name; }

const RefusedConfigCase refusedConfigCases[] = {
    {"NulInValue", std::string("x=1\ntmp=E:\\Data\\notes.txt\0\\..\n", 30),
     "Control character in the tmp= value on line 2 of file"},
    {"NulPaddedFile", std::string("tmp=E:\\Build\0\0\0", 16),
     "Control character in the tmp= value on line 1 of file"},
    {"DoubleQuote", "tmp=E:\\x\"&echo INJECTED&\"\\..\\Build\n",
     "Double quote in the tmp= value on line 1 of file"},
    {"TabInside", "tmp=E:\\a\tb\n", "Control character in the tmp= value on line 1 of file"},
    {"UnitSeparatorInside",
     "tmp=E:\\a\x1F"
     "b\n",
     "Control character in the tmp= value on line 1 of file"},
    {"DriveRelative", "tmp=D:Build\r\n", "Drive-relative tmp= value D:Build on line 1 of file"},
    {"DriveRelativeDotDot", "tmp=a\ntmp=d:..\\Tmp\n",
     "Drive-relative tmp= value d:..\\Tmp on line 2 of file"},
    {"Utf8TmpThatCountsAnsiLacks", "\xEF\xBB\xBFtmp=E:\\T\ntmp=E:\\\xC5\x81\n",
     "Character not valid in UTF-8 or missing from ANSI code page " +
         std::to_string(ansiCodePage()) + " on line 2 of file"},
};

class BuildConfigRefusals : public testing::TempFolderTest,
                            public ::testing::WithParamInterface<RefusedConfigCase> {};

TEST_P(BuildConfigRefusals, NameTheFileAndLine) {
  const RefusedConfigCase& c = GetParam();
  const std::string path = pathOf("BuildConfig.txt");
  writeBytes(path, c.content);
  try {
    readBuildConfigTmp(path);
    FAIL() << "no error raised";
  } catch (const bad_line& error) {
    EXPECT_EQ(errorLine(error), "Error: " + c.error + ": " + path);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildConfigRefusals, ::testing::ValuesIn(refusedConfigCases),
                         testing::caseName<RefusedConfigCase>);

class BuildConfigFile : public testing::TempFolderTest {};

TEST_F(BuildConfigFile, NothingAtThePathGivesEmpty) {
  EXPECT_EQ(readBuildConfigTmp(pathOf("BuildConfig.txt")), "");
}

TEST_F(BuildConfigFile, FolderAtThePathRaisesBadOpen) {
  const std::string path = pathOf("BuildConfig.txt");
  std::filesystem::create_directory(path);
  EXPECT_THROW(readBuildConfigTmp(path), bad_open);
}

#ifndef _WIN32
// A device's text may never end: it is refused before it is opened (a pipe
// without a writer would not even open).
TEST_F(BuildConfigFile, DeviceIsNotRead) {
  const std::string link = pathOf("BuildConfig.txt");
  std::filesystem::create_symlink("/dev/zero", link);
  EXPECT_THROW(readBuildConfigTmp(link), bad_device);
  const std::string pipe = pathOf("pipe.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(readBuildConfigTmp(pipe), bad_device);
}

TEST_F(BuildConfigFile, FileThatCannotBeMeasuredIsNotRead) {
  // The seek to its end, which gives a file's length, fails for this one.
  EXPECT_THROW(readBuildConfigTmp("/proc/self/mem"), bad_read);
}

// Reading fails after some bytes, before the tmp= line that would count.
TEST_F(BuildConfigFile, ReadErrorIsNotEndOfFile) {
  const std::string path = pathOf("BuildConfig.txt");
  writeBytes(path, "tmp=E:\\First\r\n" + std::string(5000, '#') + "\r\ntmp=E:\\Last\r\n");
  for (const std::size_t failAfter : {std::size_t{3}, std::size_t{2000}}) {
    testing::failReadsOf(path, failAfter);
    EXPECT_THROW(readBuildConfigTmp(path), bad_read) << "failing after " << failAfter;
    testing::stopFailingReads();
  }
  EXPECT_EQ(readBuildConfigTmp(path), "E:\\Last");
}
#endif

}  // namespace
}  // namespace brennholtzgate
