// A run replaces its three files as one set or changes nothing: when another
// run writes into the same working folder, when one cannot be replaced, and
// after a run that was killed.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "tests/e2e/e2e_support.h"

namespace brennholtzgate::e2e {
namespace {

const char* const outputNames[] = {"_qac_list.txt", "_qac_8_1_2-R_Analyse.bat",
                                   "_qac_8_1_2-R_View_Misra.bat"};

class OneSet : public CodeTreeTest {
 protected:
  std::string project() const { return workingLoc_ + "_qac_gui.prj"; }
  std::string lockFile() const { return workingLoc_ + "_qac_run.lock"; }
  void writeOldSet() {
    for (const char* name : outputNames) writeBytes(workingLoc_ + name, std::string("old ") + name);
  }
  // A project whose files take the tool a while to write.
  void writeLargeProject(const std::string& path, int entries) {
    std::string text;
    for (int i = 0; i < entries; ++i)
      text += "D:\\Work\\Proj\\Src\\module\\file" + std::to_string(i) + ".c\r\n";
    writeBytes(path, text);
  }
  // Waits until `path` exists; false after some 60 seconds.
  static bool waitFor(const std::string& path) {
    for (int i = 0; i < 6000; ++i) {
      if (exists(path)) return true;
      Sleep(10);
    }
    return false;
  }
  std::map<std::wstring, std::string> workingFiles() const { return filesBelow(wide(workingLoc_)); }
  std::string tool() const { return "\"" + exe_ + "\""; }
};

TEST_F(OneSet, CompleteRunLeavesOnlyTheThreeFiles) {
  writeBytes(project(), "D:\\a.c\r\n");
  writeOldSet();
  ASSERT_EQ(runTool().status, 0);
  const auto files = workingFiles();
  EXPECT_EQ(files.size(), 4U) << "the project file and the three outputs, nothing else";
  for (const char* name : outputNames) {
    EXPECT_EQ(files.count(wide(workingLoc_ + name)), 1U) << name;
    EXPECT_NE(readBytes(workingLoc_ + name), std::string("old ") + name);
  }
}

TEST_F(OneSet, RunWhileAnotherHoldsTheFolderChangesNothing) {
  writeBytes(project(), "D:\\a.c\r\n");
  writeOldSet();
  const auto before = workingFiles();
  const HANDLE held = CreateFileA(lockFile().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const RunResult run = runTool();
  CloseHandle(held);
  EXPECT_EQ(run.status, 2);
  const std::string last = "Error: Another run is writing into the working folder: " + workingLoc_;
  EXPECT_EQ(run.output.substr(run.output.find("Found Config File: ")),
            crlfLines({"Found Config File: " + project(), last}));
  EXPECT_EQ(workingFiles(), before);
}

// Two runs on one tree at once, as two jobs of a build server start them:
// the second, with a project of its own, stops; the first writes its set.
TEST_F(OneSet, SecondRunWhileTheFirstWritesStops) {
  writeLargeProject(project(), 400000);
  writeBytes(base_ + "small.prj", "D:\\small.c\r\n");
  const HANDLE first = startInBackground(tool(), base_);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(waitFor(lockFile()));
  const RunResult second = runTool("\"" + base_ + "small.prj\"");
  const bool firstStillRan = WaitForSingleObject(first, 0) == WAIT_TIMEOUT;
  WaitForSingleObject(first, INFINITE);
  DWORD firstStatus = 1;
  GetExitCodeProcess(first, &firstStatus);
  CloseHandle(first);
  ASSERT_TRUE(firstStillRan) << "the first run ended before the second looked; a larger project";
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.output.find("Error: Another run is writing into the working folder: "),
            std::string::npos)
      << second.output;
  EXPECT_EQ(firstStatus, 0U);
  const std::string list = readBytes(workingLoc_ + "_qac_list.txt");
  EXPECT_EQ(list.find("small.c"), std::string::npos);
  EXPECT_EQ(list.substr(list.size() - 40), "\"D:\\Work\\Proj\\Src\\module\\file399999.c\"\r\n");
  const std::string analyse = readBytes(workingLoc_ + "_qac_8_1_2-R_Analyse.bat");
  EXPECT_EQ(analyse.substr(analyse.size() - 17), "IF X%1==X pause\r\n");
  EXPECT_FALSE(exists(lockFile()));
}

// The system ends a killed run's hold on the folder, and the next run puts
// a whole set in place of whatever the killed one left.
TEST_F(OneSet, KilledRunDoesNotStopTheNext) {
  writeLargeProject(project(), 400000);
  writeOldSet();
  const HANDLE killed = startInBackground(tool(), base_);
  ASSERT_NE(killed, nullptr);
  ASSERT_TRUE(waitFor(workingLoc_ + "_qac_list.txt.new"));
  TerminateProcess(killed, 9);
  WaitForSingleObject(killed, INFINITE);
  CloseHandle(killed);
  writeBytes(project(), "D:\\a.c\r\n");
  const RunResult next = runTool();
  EXPECT_EQ(next.status, 0) << next.output;
  const auto files = workingFiles();
  EXPECT_EQ(files.size(), 4U) << "the project file and the three outputs, nothing else";
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"),
            crlfLines({"-op\"" + workingLoc_ + "\"", "-cmaf \"" + workingLoc_ + "cmaFile\"",
                       "\"D:\\a.c\""}));
}

// A view batch that may not be replaced, in the two ways a team keeps one:
// marked read-only, or open in a program that lets others only read it. The
// run stops before anything is written, as it always has at that file.
TEST_F(OneSet, ViewBatchThatMayNotBeReplacedChangesNothing) {
  writeBytes(project(), "D:\\a.c\r\n");
  writeOldSet();
  const std::string view = workingLoc_ + "_qac_8_1_2-R_View_Misra.bat";
  const auto before = workingFiles();
  for (const bool heldOpen : {false, true}) {
    HANDLE held = INVALID_HANDLE_VALUE;
    if (heldOpen) {
      held = CreateFileA(view.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    } else {
      ASSERT_TRUE(SetFileAttributesA(view.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    const RunResult run = runTool();
    if (heldOpen) {
      CloseHandle(held);
    } else {
      SetFileAttributesA(view.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    const char* const kept = heldOpen ? "held open" : "read-only";
    EXPECT_EQ(run.status, 2) << kept;
    EXPECT_EQ(run.output.substr(run.output.find("Found Config File: ")),
              crlfLines({"Found Config File: " + project(),
                         "creating: " + workingLoc_ + "_qac_8_1_2-R_Analyse.bat",
                         "creating: " + view, "Error: Could not open file: " + view}))
        << kept;
    EXPECT_EQ(workingFiles(), before) << kept;
  }
}

}  // namespace
}  // namespace brennholtzgate::e2e
