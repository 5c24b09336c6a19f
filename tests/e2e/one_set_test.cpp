// A run replaces its three files as one set or changes nothing: when another
// run writes into the same working folder, when one cannot be replaced, and
// after a run that was killed.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "platform/test_points.h"
#include "tests/e2e/e2e_support.h"

namespace brennholtzgate::e2e {
namespace {

const char* const outputNames[] = {"_qac_list.txt", "_qac_8_1_2-R_Analyse.bat",
                                   "_qac_8_1_2-R_View_Misra.bat"};

// The points between the steps of putting the three files in place, in order.
const std::vector<std::string> placingPoints = testing::placingPointsOfThree();

const char* const busyFolder =
    "Error: Another run is writing into the working folder, or another program holds its lock "
    "file: ";

class OneSet : public CodeTreeTest {
 protected:
  std::string project() const { return workingLoc_ + "_qac_gui.prj"; }
  std::string lockFile() const { return workingLoc_ + "_qac_run.lock"; }
  std::string pointFile() const { return base_ + "stopped"; }
  void writeOldSet() {
    for (const char* name : outputNames) writeBytes(workingLoc_ + name, std::string("old ") + name);
  }
  std::map<std::wstring, std::string> workingFiles() const { return filesBelow(wide(workingLoc_)); }
  std::string tool() const { return "\"" + exe_ + "\""; }

  // Starts the test build of the tool with `arguments` and returns its
  // process once it stands at the test point `point`; nullptr when it ended
  // before.
  HANDLE startStoppedAt(std::string_view point, const std::string& arguments = "") {
    useTestPointBuild();
    SetEnvironmentVariableA("BRENNHOLTZGATE_TEST_POINT", std::string(point).c_str());
    SetEnvironmentVariableA("BRENNHOLTZGATE_TEST_POINT_FILE", pointFile().c_str());
    const HANDLE process = startInBackground(tool() + " " + arguments, base_);
    SetEnvironmentVariableA("BRENNHOLTZGATE_TEST_POINT", nullptr);
    SetEnvironmentVariableA("BRENNHOLTZGATE_TEST_POINT_FILE", nullptr);
    if (process == nullptr) return nullptr;
    while (!exists(pointFile())) {
      if (WaitForSingleObject(process, 10) == WAIT_OBJECT_0) {
        CloseHandle(process);
        return nullptr;
      }
    }
    return process;
  }
  // Lets the stopped run go on.
  void goOn() { DeleteFileA(pointFile().c_str()); }
  // Waits for the run to end and returns its exit status.
  static DWORD finish(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return status;
  }
  // The bytes of the three generated files.
  std::map<std::string, std::string> outputs() const {
    std::map<std::string, std::string> bytes;
    for (const char* name : outputNames) bytes[name] = readBytes(workingLoc_ + name);
    return bytes;
  }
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
  const std::string last = busyFolder + lockFile();
  EXPECT_EQ(run.output.substr(run.output.find("Found Config File: ")),
            crlfLines({"Found Config File: " + project(), last}));
  EXPECT_EQ(workingFiles(), before);
}

// Two runs on one tree at once, as two jobs of a build server start them:
// the second, with a project of its own, stops while the first holds the
// folder; the first writes its set.
TEST_F(OneSet, SecondRunWhileTheFirstHoldsTheFolderStops) {
  writeBytes(project(), "D:\\a.c\r\n");
  writeBytes(base_ + "small.prj", "D:\\small.c\r\n");
  const HANDLE first = startStoppedAt(test_point::holdingTheFolder);
  ASSERT_NE(first, nullptr);
  const RunResult second = runTool("\"" + base_ + "small.prj\"");
  goOn();
  EXPECT_EQ(finish(first), 0U);
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.output.find(busyFolder + lockFile() + "\r\n"), std::string::npos)
      << second.output;
  const std::string list = readBytes(workingLoc_ + "_qac_list.txt");
  EXPECT_EQ(list.find("small.c"), std::string::npos);
  EXPECT_NE(list.find("\"D:\\a.c\""), std::string::npos);
  EXPECT_FALSE(exists(lockFile()));
}

// A run killed between any two steps of putting its files in place (Ctrl+C,
// a closed console, a build server's timeout): every generated name holds a
// whole file, the old or the new, the system ends the hold on the folder,
// and the next run leaves the new set and nothing else.
TEST_F(OneSet, RunKilledWhilePlacingLeavesWholeFilesAndTheNextCleansUp) {
  writeBytes(project(), "D:\\a.c\r\n");
  ASSERT_EQ(runTool().status, 0);
  const auto newSet = outputs();
  for (const std::string& step : placingPoints) {
    writeOldSet();
    const HANDLE killed = startStoppedAt(step);
    ASSERT_NE(killed, nullptr) << step;
    TerminateProcess(killed, 9);
    finish(killed);
    goOn();
    for (const auto& [name, bytes] : outputs()) {
      EXPECT_TRUE(bytes == "old " + name || bytes == newSet.at(name)) << step << ": " << name;
    }
    const RunResult next = runTool();
    EXPECT_EQ(next.status, 0) << step << next.output;
    EXPECT_EQ(outputs(), newSet) << step;
    EXPECT_EQ(workingFiles().size(), 4U) << step << ": the project file and the three outputs";
  }
}

// A step of the placing that fails (here: another program took the new view
// batch away before its turn): the two files already in place go back, or,
// where there was no old set, go again.
TEST_F(OneSet, FailedPlacingPutsTheOldSetBack) {
  writeBytes(project(), "D:\\a.c\r\n");
  for (const bool oldSet : {true, false}) {
    if (oldSet) writeOldSet();
    const auto before = workingFiles();
    const HANDLE run = startStoppedAt(placingPoints[4]);
    ASSERT_NE(run, nullptr);
    // The new files were created first, in the order of the set.
    ASSERT_TRUE(DeleteFileA((workingLoc_ + "_qac~0002.tmp").c_str()));
    goOn();
    EXPECT_EQ(finish(run), 2U) << oldSet;
    EXPECT_EQ(workingFiles(), before) << oldSet;
    for (const char* name : outputNames) DeleteFileA((workingLoc_ + name).c_str());
  }
}

// The test points are in the test build only: the exe that ships, with both
// variables set, runs as without them and touches neither the file they name
// (there or not) nor anything else. An exe that pauses would create or
// truncate that file and wait: the test then fails and lets it go on.
TEST_F(OneSet, ShippedExeHasNoTestPoints) {
  writeBytes(project(), "D:\\a.c\r\n");
  for (const bool fileThere : {true, false}) {
    if (fileThere) writeBytes(pointFile(), "sixteen bytes...");
    const auto pointFileAsItWas = [&] {
      return fileThere ? exists(pointFile()) && readBytes(pointFile()) == "sixteen bytes..."
                       : !exists(pointFile());
    };
    SetEnvironmentVariableA("BRENNHOLTZGATE_TEST_POINT", placingPoints[2].c_str());
    SetEnvironmentVariableA("BRENNHOLTZGATE_TEST_POINT_FILE", pointFile().c_str());
    const HANDLE run = startInBackground(tool(), base_);
    SetEnvironmentVariableA("BRENNHOLTZGATE_TEST_POINT", nullptr);
    SetEnvironmentVariableA("BRENNHOLTZGATE_TEST_POINT_FILE", nullptr);
    ASSERT_NE(run, nullptr);
    bool taken = false;
    while (WaitForSingleObject(run, 10) == WAIT_TIMEOUT) {
      if (!taken && !pointFileAsItWas()) {
        taken = true;
        ADD_FAILURE() << "the exe took the test point file" << (fileThere ? " (there)" : "");
        goOn();
      }
    }
    EXPECT_EQ(finish(run), 0U) << fileThere;
    EXPECT_TRUE(pointFileAsItWas()) << fileThere;
    EXPECT_EQ(workingFiles().size(), 4U) << fileThere;
    DeleteFileA(pointFile().c_str());
  }
}

// A lock file that is a folder stops the run before anything is written,
// and says why.
TEST_F(OneSet, LockFileThatIsAFolderIsNamedWithWhy) {
  writeBytes(project(), "D:\\a.c\r\n");
  writeOldSet();
  makeFolders(lockFile());
  const auto before = workingFiles();
  const RunResult run = runTool();
  EXPECT_EQ(run.status, 2);
  const std::string last =
      "Error: Could not open file: " + lockFile() + " (a folder has this name)\r\n";
  ASSERT_GE(run.output.size(), last.size()) << run.output;
  EXPECT_EQ(run.output.substr(run.output.size() - last.size()), last);
  EXPECT_EQ(workingFiles(), before);
}

// Files of the user's named like the generated ones stay byte for byte,
// after a complete run and after a refused one.
TEST_F(OneSet, UsersFilesOfSimilarNamesStay) {
  writeBytes(project(), "D:\\a.c\r\n");
  writeOldSet();
  for (const char* name : outputNames) {
    for (const char* suffix : {".old", ".new", ".bak", ".tmp"}) {
      writeBytes(workingLoc_ + name + suffix, std::string("user's ") + name + suffix);
    }
  }
  const auto usersFiles = [&] {
    auto files = workingFiles();
    for (const char* name : outputNames) files.erase(wide(workingLoc_ + name));
    return files;
  };
  const auto before = usersFiles();
  EXPECT_EQ(runTool().status, 0);
  EXPECT_EQ(usersFiles(), before);
  const std::string view = workingLoc_ + "_qac_8_1_2-R_View_Misra.bat";
  ASSERT_TRUE(SetFileAttributesA(view.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(runTool().status, 2);
  SetFileAttributesA(view.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(usersFiles(), before);
}

// A project file in the working folder named like a file of the tool's own
// or like a user's copy of an output is read, and stays as it was.
TEST_F(OneSet, ProjectFileNamedLikeTheToolsOwnFilesStays) {
  for (const char* name : {"_qac_list.txt.new", "_qac_8_1_2-R_View_Misra.bat.new",
                           "_qac_list.txt.old", "_qac_run.lock", "_qac~0000.tmp"}) {
    const std::string path = workingLoc_ + name;
    writeBytes(path, "FolderName=P\r\nD:\\a.c\r\n");
    const RunResult run = runTool("\"" + path + "\"");
    EXPECT_EQ(run.status, 0) << name << run.output;
    EXPECT_EQ(readBytes(path), "FolderName=P\r\nD:\\a.c\r\n") << name;
    EXPECT_EQ(
        readBytes(workingLoc_ + "_qac_list.txt"),
        crlfLines({"-op\"" + workingLoc_ + "\"", "-cmaf \"" + workingLoc_ + "P\"", "\"D:\\a.c\""}))
        << name;
    DeleteFileA(path.c_str());
  }
}

// A generated file held open for a moment (a virus scanner, an indexer) is
// waited for: the test releases it once the run found it held.
TEST_F(OneSet, FileHeldForAMomentIsWaitedFor) {
  writeBytes(project(), "D:\\a.c\r\n");
  writeOldSet();
  const std::string view = workingLoc_ + "_qac_8_1_2-R_View_Misra.bat";
  const HANDLE held = CreateFileA(view.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const HANDLE run = startStoppedAt(test_point::fileHeld);
  CloseHandle(held);
  ASSERT_NE(run, nullptr);
  goOn();
  EXPECT_EQ(finish(run), 0U);
  EXPECT_NE(readBytes(view), "old _qac_8_1_2-R_View_Misra.bat");
  EXPECT_EQ(workingFiles().size(), 4U);
}

// A working folder so deep that the generated names just fit in 259
// characters (230 and 232), and one character deeper (233), where the view
// batch's name does not: the first two get the new set, the last the new set
// where the system takes the name, or else it stops with the old set and
// nothing else. An old set lies there in each.
TEST_F(OneSet, DeepWorkingFolder) {
  makeFolders(codeLoc_ + "..\\Bin");
  for (const std::size_t length : {230U, 232U, 233U}) {
    std::string folder = base_ + "deep" + std::to_string(length) + "\\";
    while (length - 4 - folder.size() > 45) folder += std::string(40, 'd') + "\\";
    folder += std::string(length - 4 - folder.size() - 1, 'd') + "\\";
    ASSERT_EQ(folder.size(), length - 4);  // "qac\" follows
    const std::string working = folder + "qac\\";
    makeFolders(working);
    writeBytes(codeLoc_ + "..\\Bin\\BuildConfig.txt", "tmp=" + folder.substr(0, folder.size() - 1));
    writeBytes(working + "_qac_gui.prj", "D:\\a.c\r\n");
    for (const char* name : outputNames) {
      // Through the long-path form: the deepest view batch is 260 characters.
      const HANDLE file = CreateFileW((L"\\\\?\\" + wide(working + name)).c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE) << length << name;
      DWORD written = 0;
      WriteFile(file, "old", 3, &written, nullptr);
      CloseHandle(file);
    }
    const auto before = filesBelow(L"\\\\?\\" + wide(working));
    const RunResult run = runTool();
    const auto after = filesBelow(L"\\\\?\\" + wide(working));
    ASSERT_EQ(after.size(), 4U) << length << ": the project file and the three outputs";
    // Windows' ANSI calls take no name of 260 characters; Wine's take it.
    if (length < 233 || run.status == 0) {
      EXPECT_EQ(run.status, 0) << length << run.output;
      for (const auto& [path, bytes] : after) EXPECT_NE(bytes, "old") << length;
    } else {
      EXPECT_EQ(run.status, 2) << length;
      EXPECT_NE(run.output.find("Error: Could not open file: " + working + outputNames[2]),
                std::string::npos)
          << run.output;
      EXPECT_EQ(after, before) << length;
    }
  }
}

// A view batch that may not be replaced, in the ways a team keeps one:
// marked read-only, or open in a program that lets others read it, or read
// and write it but not rename over it (the C runtime's fopen opens files so).
// The run stops before anything is written, as it always has at that file.
TEST_F(OneSet, ViewBatchThatMayNotBeReplacedChangesNothing) {
  writeBytes(project(), "D:\\a.c\r\n");
  writeOldSet();
  const std::string view = workingLoc_ + "_qac_8_1_2-R_View_Misra.bat";
  const auto before = workingFiles();
  const struct {
    const char* name;
    bool heldOpen;
    DWORD sharing;
  } keptWays[] = {{"read-only", false, 0},
                  {"held, others may read", true, FILE_SHARE_READ},
                  {"held, others may read and write", true, FILE_SHARE_READ | FILE_SHARE_WRITE}};
  for (const auto& kept : keptWays) {
    HANDLE held = INVALID_HANDLE_VALUE;
    if (kept.heldOpen) {
      held = CreateFileA(view.c_str(), GENERIC_READ, kept.sharing, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    } else {
      ASSERT_TRUE(SetFileAttributesA(view.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    const RunResult run = runTool();
    if (kept.heldOpen) {
      CloseHandle(held);
    } else {
      SetFileAttributesA(view.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    EXPECT_EQ(run.status, 2) << kept.name;
    EXPECT_EQ(run.output.substr(run.output.find("Found Config File: ")),
              crlfLines({"Found Config File: " + project(),
                         "creating: " + workingLoc_ + "_qac_8_1_2-R_Analyse.bat",
                         "creating: " + view, "Error: Could not open file: " + view}))
        << kept.name;
    EXPECT_EQ(workingFiles(), before) << kept.name;
  }
}

}  // namespace
}  // namespace brennholtzgate::e2e
