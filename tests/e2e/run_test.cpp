// The real exe in a code tree: console, exit status and the list file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace brennholtzgate::e2e {
namespace {

const std::string projectText = "[Files]\r\nFolderName=Proj\r\n";

class Run : public CodeTreeTest {
 protected:
  // The two entries of the sample tree, below this tree.
  void writeSampleProject(const std::string& path) {
    writeBytes(path, codeLoc_ + "Src\\main.c\r\n" + codeLoc_ + "Src\\util.c\r\n");
  }
  std::string sampleList() const {
    return crlfLines({"-op\"" + workingLoc_ + "\"", "-cmaf \"" + workingLoc_ + "cmaFile\"",
                      "\"" + codeLoc_ + "Src\\main.c\"", "\"" + codeLoc_ + "Src\\util.c\""});
  }
  // The console of a complete run after the location lines.
  std::string successLines(const std::string& projectFile) const {
    return crlfLines({"Found Config File: " + projectFile,
                      "creating: " + workingLoc_ + "_qac_8_1_2-R_Analyse.bat",
                      "creating: " + workingLoc_ + "_qac_8_1_2-R_View_Misra.bat",
                      "Please change folder to: " + workingLoc_ + " and execute the batch files"});
  }
  std::string locationLines() const {
    return crlfLines({"qacLoc :       " + qacLoc_, "codeLoc:       " + codeLoc_,
                      "qacWorkingLoc: " + workingLoc_});
  }
};

TEST_F(Run, SampleTreeWithoutArgument) {
  writeSampleProject(workingLoc_ + "_qac_gui.prj");
  const RunResult run = runTool();
  EXPECT_EQ(run.output, locationLines() + successLines(workingLoc_ + "_qac_gui.prj"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"), sampleList());
}

TEST_F(Run, MissingDefaultProjectFileIsDriverError) {
  const RunResult run = runTool();
  EXPECT_EQ(run.output,
            locationLines() +
                crlfLines({"Error: QAC Project file not found: " + workingLoc_ + "_qac_gui.prj"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(exists(workingLoc_ + "_qac_list.txt"));
}

TEST_F(Run, ArgumentTooLongForFullPathIsDriverError) {
  const std::string argument = std::string(300, 'x') + ".prj";
  const RunResult run = runTool(argument);
  EXPECT_EQ(run.output, locationLines() + crlfLines({"Error:  Path not correct: " + argument}));
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(exists(workingLoc_ + "_qac_list.txt"));
}

// Each status the usage text gives, in its words: the run it describes ends
// with it.
TEST_F(Run, UsageStatusesAreWhatTheExeDoes) {
  RunResult help = runTool("/?");
  ASSERT_EQ(help.status, 0);
  std::string usage;
  for (const char c : help.output) {
    if (c == '\n') continue;
    usage += c == '\r' ? ' ' : c;
  }
  const struct {
    const char* words;
    bool withProject;
    std::string arguments;
    int status;
  } cases[] = {
      {"0 all three files written,", true, "", 0},
      {"or this text shown;", false, "/?", 0},
      {"1 no argument and no _qac_gui.prj in the working folder,", false, "", 1},
      {"or an argument that is no correct path;", true, std::string(300, 'x'), 1},
      {"2 any other error (a project file that cannot be opened too),", false,
       "\"" + base_ + "nothing.prj\"", 2},
      {"2 any other error", true, "\"" + base_ + "\"", 2},
  };
  for (const auto& c : cases) {
    EXPECT_NE(usage.find(c.words), std::string::npos) << c.words << "\n" << usage;
    DeleteFileA((workingLoc_ + "_qac_gui.prj").c_str());
    if (c.withProject) writeSampleProject(workingLoc_ + "_qac_gui.prj");
    EXPECT_EQ(runTool(c.arguments).status, c.status) << c.words;
  }
}

TEST_F(Run, MissingArgumentFile) {
  const std::string path = base_ + "nothing.prj";
  const RunResult run = runTool("\"" + path + "\"");
  EXPECT_EQ(run.output,
            locationLines() + crlfLines({"Found Config File: " + path, "File Not Found: " + path,
                                         "Error: Could not open file: " + path}));
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(exists(workingLoc_ + "_qac_list.txt"));
}

TEST_F(Run, RelativeArgumentAgainstCurrentFolder) {
  makeFolders(base_ + "Here\\Sub");
  writeSampleProject(base_ + "Here\\Sub\\my.prj");
  const RunResult run = runTool("Sub\\my.prj", base_ + "Here");
  EXPECT_EQ(run.output, locationLines() + successLines(base_ + "Here\\Sub\\my.prj"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"), sampleList());
}

TEST_F(Run, OnlyTheLastOfTwoArgumentsCounts) {
  writeSampleProject(base_ + "second.prj");
  const RunResult run = runTool("\"" + base_ + "first.prj\" \"" + base_ + "second.prj\"");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Found Config File: " + base_ + "second.prj\r\n"), std::string::npos)
      << run.output;
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"), sampleList());
}

TEST_F(Run, MissingWorkingFolderIsAnErrorNotSuccess) {
  writeSampleProject(base_ + "my.prj");
  RemoveDirectoryA(workingLoc_.c_str());
  const RunResult run = runTool("\"" + base_ + "my.prj\"");
  EXPECT_EQ(run.output, locationLines() + crlfLines({"Found Config File: " + base_ + "my.prj",
                                                     "Error: Could not open file: " + workingLoc_ +
                                                         "_qac_list.txt"}));
  EXPECT_EQ(run.status, 2);
}

TEST_F(Run, ListFileThatCannotBeOpened) {
  writeSampleProject(workingLoc_ + "_qac_gui.prj");
  makeFolders(workingLoc_ + "_qac_list.txt");
  const RunResult run = runTool();
  EXPECT_EQ(run.output,
            locationLines() + crlfLines({"Found Config File: " + workingLoc_ + "_qac_gui.prj",
                                         "Error: Could not open file: " + workingLoc_ +
                                             "_qac_list.txt (a folder has this name)"}));
  EXPECT_EQ(run.status, 2);
}

TEST_F(Run, DoubleQuoteInSourceLineStopsBeforeWriting) {
  writeBytes(workingLoc_ + "_qac_gui.prj", projectText + "D:\\a.c\r\nD:\\\"b\".c\r\n");
  const RunResult run = runTool();
  EXPECT_EQ(run.output,
            locationLines() + crlfLines({"Found Config File: " + workingLoc_ + "_qac_gui.prj",
                                         "Error: Double quote in source line 4 of file: " +
                                             workingLoc_ + "_qac_gui.prj"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_FALSE(exists(workingLoc_ + "_qac_list.txt"));
}

TEST_F(Run, RenamedExecutableKeepsItsFolder) {
  writeSampleProject(workingLoc_ + "_qac_gui.prj");
  const std::string renamed = qacLoc_ + "Other.exe";
  ASSERT_TRUE(MoveFileA(exe_.c_str(), renamed.c_str()));
  const RunResult run = runCommand("\"" + renamed + "\"", base_);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(withoutBanner(run.output),
            locationLines() + successLines(workingLoc_ + "_qac_gui.prj"));
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"), sampleList());
}

}  // namespace
}  // namespace brennholtzgate::e2e

namespace brennholtzgate::e2e {
namespace {

// The lines as a console shows them: in a tree under "Wärk", each location
// line must show the a-umlaut (U+00E4), whatever the console's code page. The
// tool gets a console of its own as its standard output and the test reads
// the screen back.
class Console : public CodeTreeTest {};

TEST_F(Console, LocationLinesShowTheRealLetters) {
  layTree(base_ + "W\xE4rk\\");
  writeBytes(workingLoc_ + "_qac_gui.prj", "D:\\a.c\r\n");
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << "no console for the test";
  ShowWindow(GetConsoleWindow(), SW_HIDE);
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  // Wide enough for every line, whatever the temporary folder: a new
  // console is 120 or 80 columns wide, and the location lines of a hosted
  // runner's are longer. Lines that wrap anyway are joined when read back.
  if (GetConsoleScreenBufferInfo(screen, &info) && info.dwSize.X < 1000) {
    SetConsoleScreenBufferSize(screen, COORD{1000, info.dwSize.Y});
  }
  if (!GetConsoleScreenBufferInfo(screen, &info)) {
    CloseHandle(screen);
    FreeConsole();
    // Wine, started without a terminal as the tests are, gives a console
    // whose screen cannot be read back; under a pseudo terminal the
    // console_under_pty test covers it there. On Windows this runs.
    if (runsUnderWine()) GTEST_SKIP() << "Wine's console here has no screen to read back";
    FAIL() << "the console's screen cannot be read";
  }

  EXPECT_EQ(exitStatusOnConsole(L"\"" + wide(exe_) + L"\"", wide(base_), screen), 0);

  // Every row of the screen, as wide as the screen.
  std::vector<std::wstring> rows;
  const auto width = static_cast<DWORD>(info.dwSize.X);
  for (SHORT row = 0; row < info.dwSize.Y; ++row) {
    std::wstring cells(width, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, cells.data(), width, COORD{0, row}, &read);
    rows.push_back(cells);
  }
  CloseHandle(screen);
  const std::vector<std::wstring> shown = screenLines(rows, width);
  FreeConsole();

  const std::wstring folder =
      wide(base_.substr(0, base_.size() - 1)) + L"\\W\u00E4rk\\Work\\Proj\\";
  for (const std::wstring& expected :
       {L"qacLoc :       " + folder + L"Tools\\Qac\\", L"codeLoc:       " + folder,
        L"qacWorkingLoc: " + folder + L"Tmp\\qac\\"}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end())
        << "not shown: " << ::testing::PrintToString(expected);
  }
}

// What the console test reads back, in a screen too narrow for the lines.
TEST(ScreenLines, RowsOfOneLineAreJoined) {
  const std::vector<std::wstring> rows = {L"qacLoc :", L" C:\\Tool", L"s\\Qac\\  ",
                                          L"short   ", L"exactly8",  L"        "};
  EXPECT_EQ(screenLines(rows, 8),
            (std::vector<std::wstring>{L"qacLoc : C:\\Tools\\Qac\\", L"short", L"exactly8"}));
}

TEST(ScreenLines, LineThatFillsTheLastRow) {
  EXPECT_EQ(screenLines({L"abc", L"def"}, 3), (std::vector<std::wstring>{L"abcdef"}));
  EXPECT_EQ(screenLines({L"ab ", L"def"}, 3), (std::vector<std::wstring>{L"ab", L"def"}));
}

}  // namespace
}  // namespace brennholtzgate::e2e
