// The lines of the two batch files, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "generate/batch_files.h"
#include "generate/batch_text.h"
#include "tests/batch_files_support.h"

namespace brennholtzgate {
namespace {

using testing::crlfLines;
using testing::readBytes;
using testing::writeBytes;

// Two entries give two pairs of lines after the environment block: a progress echo numbered
// place/total, then the analyser call with the via file and the entry, both quoted. Only the
// creating line reaches the console.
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
  // The writer reads the queue without taking entries from it, so both are still there after the
  // file is written.
  EXPECT_EQ(entryQueue.size(), 2U);
}

// The view file has no line per entry: one Viewer call reads the working folder's list file, so a
// single entry is enough here.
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

// A "!" in any value of a batch file makes its second line turn delayed
// expansion off, in each file on its own; without one the file keeps its
// lines. The values stay as they are.
TEST_F(BatchFiles, ExclamationMarkTurnsDelayedExpansionOff) {
  // Each case puts one "!" into the entry or one of the two locations. The entry reaches only the
  // analyse file, so a "!" there leaves the view file as it is. The program and working folders
  // appear in both files.
  const struct {
    const char* name;
    std::string qac;
    std::string working;
    std::string entry;
    bool inAnalyse;
    bool inView;
  } cases[] = {
      {"none", "D:\\Q\\", "D:\\W\\", "D:\\a.c", false, false},
      {"entry", "D:\\Q\\", "D:\\W\\", "D:\\Hello!.c", true, false},
      {"entry with two", "D:\\Q\\", "D:\\W\\", "D:\\v!OS!x.c", true, false},
      {"program folder", "D:\\R!D\\Q\\", "D:\\W\\", "D:\\a.c", true, true},
      {"working folder", "D:\\Q\\", "D:\\W!\\", "D:\\a.c", true, true},
  };
  for (const auto& c : cases) {
    useLocations(c.qac, c.working);
    entryQueue = {c.entry};
    for (const bool analysis : {true, false}) {
      const std::string text = analysis ? analyse(pathOf("a.bat")) : view(pathOf("v.bat"));
      const bool expected = analysis ? c.inAnalyse : c.inView;
      // When present, the setlocal line sits right after @echo off and before the first set line,
      // pushing every later line down by one.
      const std::string start = "@echo off\r\nsetlocal DisableDelayedExpansion\r\nset QACBIN=";
      const std::string startWithout = "@echo off\r\nset QACBIN=";
      EXPECT_EQ(text.substr(0, (expected ? start : startWithout).size()),
                expected ? start : startWithout)
          << c.name << (analysis ? ", analysis" : ", view");
      // Without setlocal both files have eleven lines. The analyse file has seven block lines, two
      // for the single entry, the Finished echo and the pause. The view file has the block plus
      // four lines.
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11 + (expected ? 1 : 0))
          << c.name << (analysis ? ", analysis" : ", view");
      if (analysis) {
        // The entry is written quoted and unchanged, its "!" included, at the end of its call
        // line.
        EXPECT_NE(text.find("\"" + c.entry + "\"\r\n"), std::string::npos) << c.name;
      }
    }
  }
}

// Each value a writer is given counts on its own, also when it is not built
// on the locations as the driver builds it: a "!" in any one of them alone
// turns delayed expansion off in the file that holds it, and only there.
TEST_F(BatchFiles, EveryValueOfAFileCountsOnItsOwn) {
  // Every value a writer takes, set apart from the locations, so that a "!" can go into just one
  // of them.
  struct Values {
    std::string qacLoc = "D:\\Q\\";
    std::string workingLoc = "D:\\W\\";
    std::string qacBin = "D:\\B\\";
    std::string qacExe = "D:\\B\\qac";
    std::string viewerExe = "D:\\B\\Viewer";
    std::string viaFile = "D:\\C\\cfg.txt";
    std::string listFile = "D:\\L\\list.txt";
    std::string entry = "D:\\a.c";
  };
  // The columns follow which writer receives a value. qacExe and the entry go only to the analyse
  // writer; viewerExe and listFile go only to the view writer; the rest go to both.
  const struct {
    const char* name;
    std::string Values::*value;
    bool inAnalyse;
    bool inView;
  } cases[] = {
      {"qacLoc", &Values::qacLoc, true, true},
      {"qacWorkingLoc", &Values::workingLoc, true, true},
      {"qacBin", &Values::qacBin, true, true},
      {"qacExe", &Values::qacExe, true, false},
      {"viewerExe", &Values::viewerExe, false, true},
      {"viaFile", &Values::viaFile, true, true},
      {"listFile", &Values::listFile, false, true},
      {"entry", &Values::entry, true, false},
  };
  const std::string analysePath = pathOf("a.bat");
  const std::string viewPath = pathOf("v.bat");
  for (const auto& c : cases) {
    Values values;
    (values.*c.value).insert(3, "!");
    // The locations still go through the globals: the qacLoc case changes both files although
    // qacLoc is never passed to a writer.
    qacLoc = values.qacLoc;
    qacWorkingLoc = values.workingLoc;
    testing::setEntries({values.entry});
    testing::captureOutput(printed_, [&] {
      // Both files are written within one set, so the test also shows that a "!" given to one
      // writer does not change the other writer's file.
      OutputSet set = outputSetOf({analysePath, viewPath});
      replaceAsOneSet(set, [&] {
        writeAnalyseBatch(set, analysePath, values.qacExe, values.qacBin, values.viaFile);
        writeViewBatch(set, viewPath, values.viewerExe, values.qacBin, values.listFile,
                       values.viaFile);
      });
    });
    const std::string secondLine = "@echo off\r\nsetlocal DisableDelayedExpansion\r\n";
    // rfind from position 0 only tests whether the file starts with those two lines.
    EXPECT_EQ(readBytes(analysePath).rfind(secondLine, 0) == 0, c.inAnalyse) << c.name;
    EXPECT_EQ(readBytes(viewPath).rfind(secondLine, 0) == 0, c.inView) << c.name;
  }
}

// With no entries, the analyse file is the block plus the Finished echo and the pause: 7 + 2 = 9
// lines. The view file keeps its 11 lines, as it does not depend on the entries.
TEST_F(BatchFiles, EmptyQueueGivesNineAndElevenLines) {
  useLocations(R"(D:\Work\Proj\Tools\Qac\)", R"(D:\Work\Proj\Tmp\qac\)");
  EXPECT_EQ(analyse(pathOf("a.bat")),
            crlfLines(concat(sampleBlock, {R"(echo "Finished!")", R"(IF X%1==X pause)"})));
  const std::string viewFile = view(pathOf("v.bat"));
  EXPECT_EQ(std::count(viewFile.begin(), viewFile.end(), '\n'), 11);
}

// Numbers are written at their own width, with no leading space or zero: 9/12 and 10/12 differ in
// width. The count is 7 block lines, 2 per entry (24) and 2 closing lines.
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

// Pairs of lines that end at every distance from the end of the writer's
// block, the first long entry's length moving them: the counters, copied
// whole past a pair's end, must stay inside the block (the sanitizers of the
// native build see any byte beyond), and every pair is whole.
TEST_F(BatchFiles, PairsEndingAtEveryDistanceFromTheBlockEnd) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  const std::string start =
      "\"D:\\Q\\QAC-8.1.2-R\\bin\\qac\" -ppmetrics+ -pplist+ -ppfilename+ -via "
      "\"D:\\W\\_qac_cfg.txt\" \"";
  const int total = 2000;
  // Each round makes the first entry one byte longer (100 to 139 bytes), so every later pair moves
  // by one byte. Over the rounds, the pair ends pass the block's end one byte at a time.
  for (std::size_t shift = 0; shift < 40; ++shift) {
    std::vector<std::string> paths = {"D:\\" + std::string(100 + shift, 's') + ".c"};
    for (int i = 2; i <= total; ++i) paths.push_back("D:\\Src\\f" + std::to_string(i) + ".c");
    testing::setEntries(paths);
    std::string pairs;
    // The expected pairs are built here, apart from the writer's pieces, so a byte dropped or
    // doubled near a block's end shows as a mismatch.
    for (int i = 1; i <= total; ++i) {
      const std::string& entry = paths[static_cast<std::size_t>(i - 1)];
      pairs +=
          "echo " + std::to_string(i) + "/2000 : \"" + entry + "\"\r\n" + start + entry + "\"\r\n";
    }
    EXPECT_EQ(analyse(pathOf("a.bat")),
              crlfLines(sampleBlockFor("D:\\Q\\", "D:\\W\\")) + pairs +
                  crlfLines({R"(echo "Finished!")", R"(IF X%1==X pause)"}))
        << "first entry of " << 100 + shift;
  }
}

// The numbers are composed from their tens and a last digit: every one,
// across each carry into another digit, is the entry's place in the file.
TEST_F(BatchFiles, ProgressLinesNumberEveryEntry) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  // 1003 entries cross each carry: 9 to 10, 99 to 100 and 999 to 1000.
  const int total = 1003;
  std::vector<std::string> paths;
  for (int i = 1; i <= total; ++i) paths.push_back("D:\\" + std::to_string(i) + ".c");
  testing::setEntries(paths);
  const std::string file = analyse(pathOf("a.bat"));
  std::size_t at = 0;
  for (int i = 1; i <= total; ++i) {
    const std::string line =
        "\r\necho " + std::to_string(i) + "/1003 : \"D:\\" + std::to_string(i) + ".c\"\r\n";
    // Searching on from the last match also requires the progress lines to come in entry order.
    at = file.find(line, at);
    ASSERT_NE(at, std::string::npos) << "no progress line for entry " << i;
  }
}

// A space is no reason to quote a set line. The call line quotes its paths as it always does.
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
  // An "&" in the folders makes every set line quoted, the PATH line with them. "%" is doubled in
  // set lines, echo lines and calls alike, while the writer's own "IF X%1" line keeps its single
  // "%".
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
  // "$" and "&" are the ASCII bytes just below and just above "%"; "\x7f" is the largest 7-bit
  // byte.
  for (const char around : {'a', '$', '&', '\x7f'}) {
    // Each length is first checked with no "%" at all, then with "%" at every position, the last
    // byte included.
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

// One value, the set line expected for it, and the PATH line expected when that value is the
// program folder.
struct SetCase {
  const char* name;
  std::string value;
  std::string setLine;   // for the variable QACBIN
  std::string pathLine;  // when that value is the program folder
};

// gtest uses this to print a parameter, so a failure names only the case and not its strings.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class SetLines : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetLines, KeepTheValueExact) {
  const SetCase& c = GetParam();
  EXPECT_EQ(setCommand("QACBIN", c.value), c.setLine);
  EXPECT_EQ(pathCommand(c.value), c.pathLine);
}

const std::string plainPath = "set PATH=%QACBIN%;%PATH%";
const std::string quotedPath = "set \"PATH=%QACBIN%;%PATH%\"";

// "%" is always doubled. Only "&", "|", "<", ">" and "^" make the set line quoted, and then the
// PATH line is quoted too. Spaces, parentheses and "!" leave both lines plain.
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

TEST_F(BatchFiles, EntryLongerThanABlock) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  // An entry of 300 * 1024 "x" bytes goes into the file whole, between neighbours numbered and
  // ordered as usual.
  const std::string entry = "D:\\" + std::string(300 * 1024, 'x') + ".c";
  testing::setEntries({"D:\\a.c", entry, "D:\\b.c"});
  const std::string call =
      R"("D:\Q\QAC-8.1.2-R\bin\qac" -ppmetrics+ -pplist+ -ppfilename+ -via "D:\W\_qac_cfg.txt" )";
  const std::string text = analyse(pathOf("a.bat"));
  const std::string expectedEntries =
      crlfLines({"echo 1/3 : \"D:\\a.c\"", call + "\"D:\\a.c\"", "echo 2/3 : \"" + entry + "\"",
                 call + "\"" + entry + "\"", "echo 3/3 : \"D:\\b.c\"", call + "\"D:\\b.c\""});
  // On failure only the first 2000 bytes are printed, because the whole text runs to more than
  // half a megabyte.
  ASSERT_NE(text.find(expectedEntries), std::string::npos) << text.substr(0, 2000);
}

TEST_F(BatchFiles, LongerOldFileIsReplacedWhole) {
  useLocations(R"(D:\Work\Proj\Tools\Qac\)", R"(D:\Work\Proj\Tmp\qac\)");
  const std::string path = pathOf("a.bat");
  // The old file of 100000 bytes is longer than the new text, yet the result is exactly the new
  // text, with no tail of the old content left behind.
  writeBytes(path, std::string(100000, 'x'));
  EXPECT_EQ(analyse(path),
            crlfLines(concat(sampleBlock, {R"(echo "Finished!")", R"(IF X%1==X pause)"})));
}

}  // namespace
}  // namespace brennholtzgate
