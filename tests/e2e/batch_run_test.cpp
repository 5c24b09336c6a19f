// The three generated files of a whole run, byte for byte, and what the two
// batch files do when the command interpreter runs them.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/e2e/batch_run_support.h"

namespace brennholtzgate::e2e {
namespace {

TEST_F(Batch, WholeSampleTree) {
  writeProject({codeLoc_ + "Src\\main.c", codeLoc_ + "Src\\util.c"});
  const RunResult run = runTool();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(
      run.output,
      crlfLines({"qacLoc :       " + qacLoc_, "codeLoc:       " + codeLoc_,
                 "qacWorkingLoc: " + workingLoc_,
                 "Found Config File: " + workingLoc_ + "_qac_gui.prj",
                 "creating: " + workingLoc_ + analyseName, "creating: " + workingLoc_ + viewName,
                 "Please change folder to: " + workingLoc_ + " and execute the batch files"}));
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"),
            crlfLines({"-op\"" + workingLoc_ + "\"", "-cmaf \"" + workingLoc_ + "cmaFile\"",
                       "\"" + codeLoc_ + "Src\\main.c\"", "\"" + codeLoc_ + "Src\\util.c\""}));
  const std::vector<std::string> block = {
      "@echo off",
      "set QACBIN=" + qacBin(),
      "set QACOUTPATH=" + workingLoc_,
      "set QACTEMP=" + workingLoc_,
      "set QACPATH=" + qacLoc_ + "QAC-8.1.2-R\\",
      "set QACHELPFILES=" + qacLoc_ + "QAC-8.1.2-R\\help\\",
      "set PATH=%QACBIN%;%PATH%",
  };
  const std::string blockText = crlfLines(block);
  const std::string call = "\"" + qacBin() + "qac\" -ppmetrics+ -pplist+ -ppfilename+ -via \"" +
                           workingLoc_ + "_qac_cfg.txt\" ";
  EXPECT_EQ(readBytes(workingLoc_ + analyseName),
            blockText + crlfLines({"echo 1/2 : \"" + codeLoc_ + "Src\\main.c\"",
                                   call + "\"" + codeLoc_ + "Src\\main.c\"",
                                   "echo 2/2 : \"" + codeLoc_ + "Src\\util.c\"",
                                   call + "\"" + codeLoc_ + "Src\\util.c\"", "echo \"Finished!\"",
                                   "IF X%1==X pause"}));
  EXPECT_EQ(readBytes(workingLoc_ + viewName),
            blockText + crlfLines({"echo executing program.",
                                   "\"" + qacBin() + "Viewer\" QAC -via \"" + workingLoc_ +
                                       "_qac_cfg.txt\" -list \"" + workingLoc_ + "_qac_list.txt\"",
                                   "echo \"The file will be generated in: " + workingLoc_ + "\"",
                                   "IF X%1==X pause"}));
}

TEST_F(Batch, AnalyseBatchNameIsAFolder) {
  writeProject({"D:\\a.c"});
  makeFolders(workingLoc_ + analyseName);
  const RunResult run = runTool();
  EXPECT_EQ(run.status, 2);
  const std::string tail = crlfLines(
      {"creating: " + workingLoc_ + analyseName,
       "Error: Could not open file: " + workingLoc_ + analyseName + " (a folder has this name)"});
  ASSERT_GE(run.output.size(), tail.size());
  EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail) << run.output;
  // Nothing of the set is put in place, and nothing is left beside it.
  EXPECT_FALSE(exists(workingLoc_ + "_qac_list.txt"));
  EXPECT_FALSE(exists(workingLoc_ + "_qac_list.txt.new"));
  EXPECT_FALSE(exists(workingLoc_ + viewName));
}

TEST_F(Batch, RunningTwiceGivesTheSameFiles) {
  writeProject({"D:\\a.c", "D:\\b.c"});
  for (const std::string& name : {std::string("_qac_list.txt"), analyseName, viewName}) {
    writeBytes(workingLoc_ + name, std::string(200000, 'x'));  // longer, left from before
  }
  ASSERT_EQ(runTool().status, 0);
  const std::string list = readBytes(workingLoc_ + "_qac_list.txt");
  const std::string analyse = readBytes(workingLoc_ + analyseName);
  const std::string view = readBytes(workingLoc_ + viewName);
  EXPECT_EQ(list, crlfLines({"-op\"" + workingLoc_ + "\"", "-cmaf \"" + workingLoc_ + "cmaFile\"",
                             "\"D:\\a.c\"", "\"D:\\b.c\""}));
  EXPECT_EQ(analyse.substr(0, 10), "@echo off\r");
  EXPECT_EQ(analyse.substr(analyse.size() - 17), "IF X%1==X pause\r\n");
  EXPECT_EQ(view.substr(view.size() - 17), "IF X%1==X pause\r\n");
  ASSERT_EQ(runTool().status, 0);
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"), list);
  EXPECT_EQ(readBytes(workingLoc_ + analyseName), analyse);
  EXPECT_EQ(readBytes(workingLoc_ + viewName), view);
}

TEST_F(Batch, BatchFilesRunForAnOrdinaryTree) {
  checkBatchFilesRun(
      {codeLoc_ + "Src\\main.c", codeLoc_ + "Src\\util.c", codeLoc_ + "Src\\main.c"});
}

// The longest analysis line the tool writes reaches the analyser whole:
// Wine's interpreter reads 8190 characters of a line, Windows' 8191.
TEST_F(Batch, LongestLineRunsWhole) {
  const std::string start = "\"" + qacBin() + "qac\" -ppmetrics+ -pplist+ -ppfilename+ -via \"" +
                            workingLoc_ + "_qac_cfg.txt\" ";
  // The line: the start, the path and its two quotes.
  const std::string path = "D:\\" + std::string(8190 - start.size() - 2 - 3, 'x');
  checkBatchFilesRun({path});
}

TEST_F(Batch, BatchFilesRunForATreeUnderAmpersand) {
  // A "%" in the folder is checked byte for byte by the unit tests only: Wine's
  // interpreter expands "%" again inside the value of %QACBIN%, which the
  // real one does not.
  layTree(base_ + "R&D ^1\\");
  checkBatchFilesRun({codeLoc_ + "Src\\100%.c", codeLoc_ + "Src\\a&b.c", codeLoc_ + "Src\\%PATH%.c",
                      codeLoc_ + "Src\\x^y.c"});
}

// With delayed expansion on (cmd /V:ON, as the registry value or a caller's
// setlocal EnableDelayedExpansion turns it on) and off, a "!" in the tree's
// own path and in entries reaches the analyser as it is: the batch files turn
// delayed expansion off for themselves.
TEST_F(Batch, BatchFilesRunWithDelayedExpansionOnAndOff) {
  layTree(base_ + "R!D\\");
  for (const char* options : {"/V:ON ", "/V:OFF "}) {
    SCOPED_TRACE(options);
    interpreterOptions_ = options;
    checkBatchFilesRun({codeLoc_ + "Src\\Hello!.c", codeLoc_ + "Src\\v!OS!x.c"});
  }
}

// A caller that turned delayed expansion on and calls the batch file: the
// paths reach the analyser as they are, and the file's set lines stay its
// own, so the caller's QACBIN is what it was.
TEST_F(Batch, CalledWithDelayedExpansionOnKeepsItsSetLinesToItself) {
  layTree(base_ + "R!D\\");
  installStandIns();
  writeProject({codeLoc_ + "Src\\Hello!.c"});
  ASSERT_EQ(runTool().status, 0);
  writeBytes(workingLoc_ + "caller.bat",
             "@echo off\r\nsetlocal EnableDelayedExpansion\r\nset QACBIN=before\r\n"
             "call " +
                 analyseName + " x\r\necho QACBIN after the call: %QACBIN%\r\n");
  const RunResult run = runInterpreter("/c caller.bat", workingLoc_);
  EXPECT_NE(run.output.find("qac.exe|-ppmetrics+|-pplist+|-ppfilename+|-via|" + workingLoc_ +
                            "_qac_cfg.txt|" + codeLoc_ + "Src\\Hello!.c\r\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("QACBIN after the call: before\r\n"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace brennholtzgate::e2e
