#include "generate/batch_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "driver/globals.h"
#include "files/errors.h"
#include "files/output_set.h"
#include "generate/batch_text.h"
#include "tests/test_support.h"

namespace brennholtzgate {
namespace {

using testing::crlfLines;
using testing::readBytes;
using testing::writeBytes;

const std::vector<std::string> sampleBlock = {
    R"(@echo off)",
    R"(set QACBIN=D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\bin\)",
    R"(set QACOUTPATH=D:\Work\Proj\Tmp\qac\)",
    R"(set QACTEMP=D:\Work\Proj\Tmp\qac\)",
    R"(set QACPATH=D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\)",
    R"(set QACHELPFILES=D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\help\)",
    R"(set PATH=%QACBIN%;%PATH%)",
};

std::vector<std::string> concat(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The writers with the values the driver passes for a given pair of locations.
class BatchFiles : public testing::TempFolderTest {
 protected:
  void useLocations(const std::string& qac, const std::string& working) {
    qacLoc = qac;
    qacWorkingLoc = working;
    qacBin_ = qac + "QAC-8.1.2-R\\bin\\";
  }
  std::string analyse(const std::string& path) {
    testing::captureOutput(printed_, [&] {
      replaceAsOneSet({path}, [&] {
        writeAnalyseBatch(path, qacBin_ + "qac", qacBin_, qacWorkingLoc + "_qac_cfg.txt");
      });
    });
    return readBytes(path);
  }
  std::string view(const std::string& path) {
    testing::captureOutput(printed_, [&] {
      replaceAsOneSet({path}, [&] {
        writeViewBatch(path, qacBin_ + "Viewer", qacBin_, qacWorkingLoc + "_qac_list.txt",
                       qacWorkingLoc + "_qac_cfg.txt");
      });
    });
    return readBytes(path);
  }

  std::string qacBin_;
  std::string printed_;
};

TEST_F(BatchFiles, AnalyseSampleTree) {
  useLocations(R"(D:\Work\Proj\Tools\Qac\)", R"(D:\Work\Proj\Tmp\qac\)");
  entryQueue = {R"(D:\Work\Proj\Src\main.c)", R"(D:\Work\Proj\Src\util.c)"};
  const std::string path = pathOf("_qac_8_1_2-R_Analyse.bat");
  EXPECT_EQ(
      analyse(path),
      crlfLines(concat(
          sampleBlock,
          {R"(echo 1/2 : "D:\Work\Proj\Src\main.c")",
           R"("D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\bin\qac" -ppmetrics+ -pplist+ -ppfilename+ -via "D:\Work\Proj\Tmp\qac\_qac_cfg.txt" "D:\Work\Proj\Src\main.c")",
           R"(echo 2/2 : "D:\Work\Proj\Src\util.c")",
           R"("D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\bin\qac" -ppmetrics+ -pplist+ -ppfilename+ -via "D:\Work\Proj\Tmp\qac\_qac_cfg.txt" "D:\Work\Proj\Src\util.c")",
           R"(echo "Finished!")", R"(IF X%1==X pause)"})));
  EXPECT_EQ(printed_, "creating: " + path + "\n");
  EXPECT_EQ(entryQueue.size(), 2U);
}

TEST_F(BatchFiles, ViewSampleTree) {
  useLocations(R"(D:\Work\Proj\Tools\Qac\)", R"(D:\Work\Proj\Tmp\qac\)");
  entryQueue = {R"(D:\Work\Proj\Src\main.c)"};
  const std::string path = pathOf("_qac_8_1_2-R_View_Misra.bat");
  EXPECT_EQ(
      view(path),
      crlfLines(concat(
          sampleBlock,
          {R"(echo executing program.)",
           R"("D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\bin\Viewer" QAC -via "D:\Work\Proj\Tmp\qac\_qac_cfg.txt" -list "D:\Work\Proj\Tmp\qac\_qac_list.txt")",
           R"(echo "The file will be generated in: D:\Work\Proj\Tmp\qac\")",
           R"(IF X%1==X pause)"})));
  EXPECT_EQ(printed_, "creating: " + path + "\n");
}

TEST_F(BatchFiles, EmptyQueueGivesNineAndElevenLines) {
  useLocations(R"(D:\Work\Proj\Tools\Qac\)", R"(D:\Work\Proj\Tmp\qac\)");
  EXPECT_EQ(analyse(pathOf("a.bat")),
            crlfLines(concat(sampleBlock, {R"(echo "Finished!")", R"(IF X%1==X pause)"})));
  const std::string viewFile = view(pathOf("v.bat"));
  EXPECT_EQ(std::count(viewFile.begin(), viewFile.end(), '\n'), 11);
}

TEST_F(BatchFiles, TwelveEntriesAreNotPadded) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  std::vector<std::string> paths;
  for (int i = 1; i <= 12; ++i) paths.push_back("D:\\" + std::to_string(i) + ".c");
  testing::setEntries(paths);
  const std::string file = analyse(pathOf("a.bat"));
  EXPECT_NE(file.find("\r\necho 9/12 : \"D:\\9.c\"\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\necho 10/12 : \"D:\\10.c\"\r\n"), std::string::npos);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 7 + 24 + 2);
}

// The numbers are composed from their tens and a last digit: every one,
// across each carry into another digit, is the entry's place in the file.
TEST_F(BatchFiles, ProgressLinesNumberEveryEntry) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  const int total = 1003;
  std::vector<std::string> paths;
  for (int i = 1; i <= total; ++i) paths.push_back("D:\\" + std::to_string(i) + ".c");
  testing::setEntries(paths);
  const std::string file = analyse(pathOf("a.bat"));
  std::size_t at = 0;
  for (int i = 1; i <= total; ++i) {
    const std::string line =
        "\r\necho " + std::to_string(i) + "/1003 : \"D:\\" + std::to_string(i) + ".c\"\r\n";
    at = file.find(line, at);
    ASSERT_NE(at, std::string::npos) << "no progress line for entry " << i;
  }
}

TEST_F(BatchFiles, LocationWithSpacesStaysUnquoted) {
  useLocations(R"(D:\My Work\Tools\Qac\)", R"(D:\My Work\Tmp\qac\)");
  const std::string file = view(pathOf("v.bat"));
  EXPECT_NE(file.find("\r\nset QACPATH=D:\\My Work\\Tools\\Qac\\QAC-8.1.2-R\\\r\n"),
            std::string::npos);
  EXPECT_NE(
      file.find(
          "\r\n\"D:\\My Work\\Tools\\Qac\\QAC-8.1.2-R\\bin\\Viewer\" QAC -via \"D:\\My "
          "Work\\Tmp\\qac\\_qac_cfg.txt\" -list \"D:\\My Work\\Tmp\\qac\\_qac_list.txt\"\r\n"),
      std::string::npos);
}

// A tree where the interpreter's special characters appear everywhere.
TEST_F(BatchFiles, HostilePathsAreEscaped) {
  useLocations(R"(D:\R&D\50%\Tools\Qac\)", R"(D:\R&D\50%\Tmp\qac\)");
  entryQueue = {R"(D:\R&D\50%\a&b%x%.c)"};
  const std::vector<std::string> block = {
      R"(@echo off)",
      R"(set "QACBIN=D:\R&D\50%%\Tools\Qac\QAC-8.1.2-R\bin\")",
      R"(set "QACOUTPATH=D:\R&D\50%%\Tmp\qac\")",
      R"(set "QACTEMP=D:\R&D\50%%\Tmp\qac\")",
      R"(set "QACPATH=D:\R&D\50%%\Tools\Qac\QAC-8.1.2-R\")",
      R"(set "QACHELPFILES=D:\R&D\50%%\Tools\Qac\QAC-8.1.2-R\help\")",
      R"(set "PATH=%QACBIN%;%PATH%")",
  };
  EXPECT_EQ(
      analyse(pathOf("a.bat")),
      crlfLines(concat(
          block,
          {R"(echo 1/1 : "D:\R&D\50%%\a&b%%x%%.c")",
           R"("D:\R&D\50%%\Tools\Qac\QAC-8.1.2-R\bin\qac" -ppmetrics+ -pplist+ -ppfilename+ -via "D:\R&D\50%%\Tmp\qac\_qac_cfg.txt" "D:\R&D\50%%\a&b%%x%%.c")",
           R"(echo "Finished!")", R"(IF X%1==X pause)"})));
  EXPECT_EQ(
      view(pathOf("v.bat")),
      crlfLines(concat(
          block,
          {R"(echo executing program.)",
           R"("D:\R&D\50%%\Tools\Qac\QAC-8.1.2-R\bin\Viewer" QAC -via "D:\R&D\50%%\Tmp\qac\_qac_cfg.txt" -list "D:\R&D\50%%\Tmp\qac\_qac_list.txt")",
           R"(echo "The file will be generated in: D:\R&D\50%%\Tmp\qac\")",
           R"(IF X%1==X pause)"})));
}

// The scan that finds "%" goes a word at a time: it must find one wherever it
// stands, in values shorter and longer than a word, with bytes of all kinds
// around it (bytes one above and below "%" among them).
TEST(BatchText, PercentDoubledAtEveryPosition) {
  std::string scratch;
  for (const char around : {'a', '$', '&', '\x7f'}) {
    for (std::size_t length = 1; length <= 20; ++length) {
      EXPECT_EQ(batchText(std::string(length, around), scratch), std::string(length, around));
      for (std::size_t at = 0; at < length; ++at) {
        std::string value(length, around);
        value[at] = '%';
        std::string expected = value;
        expected.insert(at, 1, '%');
        EXPECT_EQ(batchText(value, scratch), expected) << "length " << length << ", at " << at;
      }
    }
  }
}

struct SetCase {
  const char* name;
  std::string value;
  std::string setLine;   // for the variable QACBIN
  std::string pathLine;  // when that value is the program folder
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetLines : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetLines, KeepTheValueExact) {
  const SetCase& c = GetParam();
  EXPECT_EQ(setCommand("QACBIN", c.value), c.setLine);
  EXPECT_EQ(pathCommand(c.value), c.pathLine);
}

const std::string plainPath = "set PATH=%QACBIN%;%PATH%";
const std::string quotedPath = "set \"PATH=%QACBIN%;%PATH%\"";

const SetCase setCases[] = {
    {"Plain", R"(D:\Q\)", R"(set QACBIN=D:\Q\)", plainPath},
    {"Spaces", R"(D:\My Q\)", R"(set QACBIN=D:\My Q\)", plainPath},
    {"Empty", "", "set QACBIN=", plainPath},
    {"Percent", R"(D:\50%\)", R"(set QACBIN=D:\50%%\)", plainPath},
    {"PercentPair", R"(D:\%PATH%\)", R"(set QACBIN=D:\%%PATH%%\)", plainPath},
    {"Ampersand", R"(D:\R&D\)", R"(set "QACBIN=D:\R&D\")", quotedPath},
    {"Pipe", R"(D:\a|b\)", R"(set "QACBIN=D:\a|b\")", quotedPath},
    {"Less", R"(D:\a<b\)", R"(set "QACBIN=D:\a<b\")", quotedPath},
    {"Greater", R"(D:\a>b\)", R"(set "QACBIN=D:\a>b\")", quotedPath},
    {"Caret", R"(D:\a^b\)", R"(set "QACBIN=D:\a^b\")", quotedPath},
    {"AmpersandAndPercent", R"(D:\R&D 100%\)", R"(set "QACBIN=D:\R&D 100%%\")", quotedPath},
    {"Parentheses", R"(D:\Program Files (x86)\)", R"(set QACBIN=D:\Program Files (x86)\)",
     plainPath},
    {"Exclamation", R"(D:\Hey!\)", R"(set QACBIN=D:\Hey!\)", plainPath},
};

INSTANTIATE_TEST_SUITE_P(Cases, SetLines, ::testing::ValuesIn(setCases),
                         testing::caseName<SetCase>);

TEST_F(BatchFiles, FolderOfThatNameRaisesBadOpenAfterTheConsoleLine) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  const std::string path = pathOf("a.bat");
  std::filesystem::create_directory(path);
  EXPECT_THROW(analyse(path), bad_open);
  EXPECT_EQ(printed_, "creating: " + path + "\n");
  EXPECT_THROW(view(path), bad_open);
}

TEST_F(BatchFiles, MissingFolderRaisesBadOpen) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  EXPECT_THROW(analyse(pathOf("none/a.bat")), bad_open);
  EXPECT_THROW(view(pathOf("none/v.bat")), bad_open);
}

// The writer alone takes an entry of any length (the run refuses one that
// makes a line longer than the command interpreter reads before it writes):
// a pair of lines longer than the writer's block goes to the file whole.
TEST_F(BatchFiles, EntryLongerThanABlock) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  const std::string entry = "D:\\" + std::string(300 * 1024, 'x') + ".c";
  testing::setEntries({"D:\\a.c", entry, "D:\\b.c"});
  const std::string call =
      R"("D:\Q\QAC-8.1.2-R\bin\qac" -ppmetrics+ -pplist+ -ppfilename+ -via "D:\W\_qac_cfg.txt" )";
  const std::string text = analyse(pathOf("a.bat"));
  const std::string expectedEntries =
      crlfLines({"echo 1/3 : \"D:\\a.c\"", call + "\"D:\\a.c\"", "echo 2/3 : \"" + entry + "\"",
                 call + "\"" + entry + "\"", "echo 3/3 : \"D:\\b.c\"", call + "\"D:\\b.c\""});
  ASSERT_NE(text.find(expectedEntries), std::string::npos) << text.substr(0, 2000);
}

TEST_F(BatchFiles, LongerOldFileIsReplacedWhole) {
  useLocations(R"(D:\Work\Proj\Tools\Qac\)", R"(D:\Work\Proj\Tmp\qac\)");
  const std::string path = pathOf("a.bat");
  writeBytes(path, std::string(100000, 'x'));
  EXPECT_EQ(analyse(path),
            crlfLines(concat(sampleBlock, {R"(echo "Finished!")", R"(IF X%1==X pause)"})));
}

#ifndef _WIN32
TEST_F(BatchFiles, FullDiskRaisesBadWriteAndKeepsTheOldFile) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  entryQueue.assign(5000, "D:\\Work\\Proj\\Src\\file.c");
  const std::string path = pathOf("a.bat");
  writeBytes(path, "old");
  testing::refusedWritesBeyond(0, [&] {
    EXPECT_THROW(analyse(path), bad_write);
    EXPECT_THROW(view(path), bad_write);
  });
  EXPECT_EQ(readBytes(path), "old");
  EXPECT_FALSE(std::filesystem::exists(newFileFor(path)));
}

TEST_F(BatchFiles, WriteFailingInTheMiddleRaisesBadWriteThere) {
  // Three blocks; the disk is full from the middle of the second on. The
  // writer stops at the first failed write, and the old file stays.
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  entryQueue.assign(5000, "D:\\Work\\Proj\\Src\\file.c");
  const std::string path = pathOf("a.bat");
  writeBytes(path, "old");
  const std::uint64_t limit = 300000;
  const int refused =
      testing::refusedWritesBeyond(limit, [&] { EXPECT_THROW(analyse(path), bad_write); });
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(readBytes(path), "old");
  EXPECT_FALSE(std::filesystem::exists(newFileFor(path)));
}
#endif

}  // namespace
}  // namespace brennholtzgate

namespace brennholtzgate {
namespace {

// The command interpreter reads lines of up to 8191 characters; a longer
// one would be refused when the batch file runs, after the files were
// written.
class BatchLineLength : public BatchFiles {
 protected:
  // The path checkBatchFileValues refuses for its line length, if any.
  std::optional<std::string> refusedPath() {
    try {
      checkBatchFileValues(qacBin_ + "qac", qacBin_, qacWorkingLoc + "_qac_cfg.txt",
                           qacBin_ + "Viewer", qacWorkingLoc + "_qac_list.txt");
    } catch (const bad_line_length& error) {
      return error.path();
    }
    return std::nullopt;
  }
};

TEST_F(BatchLineLength, LongestLineIsReadAndOneMoreIsRefused) {
  useLocations("D:\\Work\\Proj\\Tools\\Qac\\", "D:\\Work\\Proj\\Tmp\\qac\\");
  const std::string start = "\"" + qacBin_ + "qac\" -ppmetrics+ -pplist+ -ppfilename+ -via \"" +
                            qacWorkingLoc + "_qac_cfg.txt\" ";
  // The entry's line: the start, the path and its two quotes.
  const std::string longest = "D:\\" + std::string(8191 - start.size() - 2 - 3, 'x');
  testing::setEntries({longest});
  EXPECT_EQ(refusedPath(), std::nullopt);
  const std::string line = start + "\"" + longest + "\"";
  ASSERT_EQ(line.size(), 8191U);
  EXPECT_NE(analyse(pathOf("a.bat")).find("\r\n" + line + "\r\n"), std::string::npos);

  testing::setEntries({"D:\\a.c", longest + "y"});
  EXPECT_EQ(refusedPath(), longest + "y");
  // A "%" is written twice: the line is one longer.
  testing::setEntries({longest.substr(0, longest.size() - 1) + "%"});
  EXPECT_EQ(refusedPath(), longest.substr(0, longest.size() - 1) + "%");
}

TEST_F(BatchLineLength, WorkingFolderTooLongForItsSetLine) {
  const std::string working = "D:\\" + std::string(8180, 'w') + "\\";
  useLocations("D:\\Q\\", working);
  EXPECT_EQ(refusedPath(), working);
}

TEST_F(BatchLineLength, ProgramFolderTooLongForTheViewerLine) {
  // Each set line fits; the viewer's line, with the folder and two paths in
  // the working folder, does not.
  const std::string qac = "D:\\" + std::string(4000, 'q') + "\\";
  const std::string working = "D:\\" + std::string(4000, 'w') + "\\";
  useLocations(qac, working);
  EXPECT_EQ(refusedPath(), qacBin_ + "Viewer");
}

}  // namespace
}  // namespace brennholtzgate
