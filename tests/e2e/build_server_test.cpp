// What the README tells those who run the batch files unattended, as the
// command interpreter shows it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/e2e/batch_run_support.h"

namespace brennholtzgate::e2e {
namespace {

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size())) {
    ++count;
  }
  return count;
}

// The analysis batch ends with the status of its last analyser call: an
// earlier file's failure does not show in it.
TEST_F(Batch, AnalysisStatusIsTheLastCallsStatus) {
  installStandIns();
  const struct {
    std::vector<std::string> sources;
    int status;
  } cases[] = {
      {{"D:\\Src\\fail3.c", "D:\\Src\\good.c"}, 0},
      {{"D:\\Src\\good.c", "D:\\Src\\fail3.c"}, 3},
  };
  for (const auto& c : cases) {
    writeProject(c.sources);
    ASSERT_EQ(runTool().status, 0);
    EXPECT_EQ(runBatch(analyseName).status, c.status) << c.sources.back();
  }
}

// In the command interpreter, a pipe gives the status of its last command:
// the tool's status shows only when its output is redirected.
TEST_F(Batch, PipeHidesTheToolsStatusRedirectionKeepsIt) {
  // No project file: status 1.
  const std::string tool = "\"" + exe_ + "\"";
  EXPECT_EQ(runInterpreter("/c \"" + tool + " > log.txt\"", workingLoc_).status, 1);
  EXPECT_EQ(runInterpreter("/c \"" + tool + " | more\"", workingLoc_).status, 0);
  EXPECT_NE(readBytes(workingLoc_ + "log.txt").find("Error: QAC Project file not found: "),
            std::string::npos);
}

// Each call of a batch file puts QACBIN in front of the caller's PATH again;
// a file that turns delayed expansion off keeps its set lines to itself.
TEST_F(Batch, EachCallAddsQacBinToTheCallersPathUnlessTheFileKeepsItsLines) {
  installStandIns();
  for (const bool exclamationMark : {false, true}) {
    writeProject({exclamationMark ? "D:\\Src\\Hello!.c" : "D:\\Src\\a.c"});
    ASSERT_EQ(runTool().status, 0);
    writeBytes(workingLoc_ + "caller.bat", "@echo off\r\ncall " + analyseName + " x >nul\r\ncall " +
                                               analyseName + " x >nul\r\necho PATH=%PATH%\r\n");
    const RunResult run = runInterpreter("/c caller.bat", workingLoc_);
    EXPECT_EQ(occurrences(run.output, qacBin() + ";"), exclamationMark ? 0U : 2U) << run.output;
  }
}

// The PATH line breaks when the caller's PATH holds an unquoted "&": the
// interpreter runs the rest as a command, and PATH keeps only what stood
// before it.
TEST_F(Batch, CallersPathWithAmpersandBreaksThePathLine) {
  installStandIns();
  writeProject({"D:\\Src\\a.c"});
  ASSERT_EQ(runTool().status, 0);
  writeBytes(workingLoc_ + "caller.bat", "@echo off\r\nset \"PATH=C:\\R&D;%PATH%\"\r\ncall " +
                                             analyseName + " x >nul 2>nul\r\necho PATH=%PATH%\r\n");
  const RunResult run = runInterpreter("/c caller.bat", workingLoc_);
  EXPECT_NE(run.output.find("PATH=" + qacBin() + ";C:\\R\r\n"), std::string::npos) << run.output;
}

// Where the tool's folder holds "&" (so the PATH line is quoted), a quoted
// entry with "&" in the caller's PATH ends the quotes early: the rest runs
// as a command, and PATH keeps nothing after that "&". ("set PATH"
// shows it; an echo would break at the "&" of the tool's folder.)
TEST_F(Batch, QuotedCallersPathEntryWithAmpersandBreaksAQuotedPathLine) {
  layTree(base_ + "R&D\\");
  installStandIns();
  writeProject({"D:\\Src\\a.c"});
  ASSERT_EQ(runTool().status, 0);
  ASSERT_NE(readBytes(workingLoc_ + analyseName).find("set \"PATH=%QACBIN%;%PATH%\""),
            std::string::npos);
  writeBytes(workingLoc_ + "caller.bat", "@echo off\r\nset PATH=\"C:\\Q&A\\bin\";%PATH%\r\ncall " +
                                             analyseName + " x >nul 2>nul\r\nset PATH\r\n");
  const RunResult run = runInterpreter("/c caller.bat", workingLoc_);
  // PATH keeps the tool's folder and at most the part of the entry before
  // the "&" (Wine's interpreter keeps none of it), nothing after it.
  const std::size_t at = run.output.find("PATH=" + qacBin() + ";");
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::string path = run.output.substr(at, run.output.find("\r\n", at) - at);
  EXPECT_LE(path.size(), ("PATH=" + qacBin() + ";C:\\Q").size()) << path;
}

// Under a caller's delayed expansion, a "!" in the caller's PATH is taken by
// the PATH line of a batch file that keeps its lines (no path of it holds a
// "!"); one that turns delayed expansion off leaves the caller's PATH as it
// was. "set PATH" shows the value as it is, without an expansion of its own.
TEST_F(Batch, CallersPathWithExclamationMarkUnderDelayedExpansion) {
  installStandIns();
  const std::string callersEntries = "C:\\Tools!\\bin;C:\\x!y";
  for (const bool fileTurnsItOff : {false, true}) {
    writeProject({fileTurnsItOff ? "D:\\Src\\Hello!.c" : "D:\\Src\\a.c"});
    ASSERT_EQ(runTool().status, 0);
    writeBytes(workingLoc_ + "caller.bat",
               "@echo off\r\nset \"PATH=" + callersEntries +
                   ";%PATH%\"\r\nsetlocal EnableDelayedExpansion\r\ncall " + analyseName +
                   " x >nul 2>nul\r\nset PATH\r\n");
    const RunResult run = runInterpreter("/c caller.bat", workingLoc_);
    const bool intact = run.output.find(callersEntries + ";") != std::string::npos;
    EXPECT_EQ(intact, fileTurnsItOff) << run.output;
  }
}

}  // namespace
}  // namespace brennholtzgate::e2e
