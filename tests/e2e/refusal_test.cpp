// Input that no Windows path can hold, through the real exe: the run is
// refused before any file is opened for writing, and every file of the tree
// stays as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace brennholtzgate::e2e {
namespace {

const std::vector<std::string> outputNames = {"_qac_list.txt", "_qac_8_1_2-R_Analyse.bat",
                                              "_qac_8_1_2-R_View_Misra.bat"};

// L-stroke, o-acute, z-acute: the ANSI code page 1252 has only the o-acute.
const std::wstring polishFolder = L"\u0141\u00F3d\u017A";
// How that folder's name reaches a file or a pipe: no best fit, "?" instead.
const std::string polishFolderInAnsi =
    "?\xF3"
    "d?";

// `name` made a full path by the system, as the tool makes its argument.
std::string systemFullPath(const std::string& name) {
  char buffer[MAX_PATH] = {};
  const DWORD length = GetFullPathNameA(name.c_str(), MAX_PATH, buffer, nullptr);
  return std::string(buffer, length < MAX_PATH ? length : 0);
}

class Refusal : public CodeTreeTest {
 protected:
  std::string project() const { return workingLoc_ + "_qac_gui.prj"; }
  std::string binFolder() const { return codeLoc_ + "..\\Bin\\"; }

  // Files of an earlier run, which a refused run must leave as they were.
  void writeOldOutputs() {
    for (const std::string& name : outputNames) writeBytes(workingLoc_ + name, "old " + name);
  }

  // Expects `run` to have ended with `status` and `lastLine`.
  static void expectEnded(const RunResult& run, int status, const std::string& lastLine) {
    EXPECT_EQ(run.status, status);
    const std::string tail = lastLine + "\r\n";
    ASSERT_GE(run.output.size(), tail.size()) << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail) << run.output;
  }

  // Runs the tool and expects it to end with `status` and `lastLine`, with
  // every file below the test's folder as it was before.
  void expectRefused(const std::string& arguments, int status, const std::string& lastLine) {
    const auto before = filesBelow(wide(base_));
    expectEnded(runTool(arguments), status, lastLine);
    EXPECT_EQ(filesBelow(wide(base_)), before);
  }
};

// A project file whose lines no Windows path holds. In `error`, "%P" stands
// for the project file's path and "%W" for the working folder.
struct ProjectRefusal {
  const char* name;
  std::string content;
  std::string error;
};

void PrintTo(const ProjectRefusal& c, std::ostream* os) { *os << c.name; }

// `text`, given in the ANSI code page 1252, in UTF-16 LE with its mark.
std::string utf16FromAnsi(const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (const wchar_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
  }
  return bytes;
}

const ProjectRefusal projectRefusals[] = {
    {"CarriageReturnInsideSourceLine", "D:\\a.c\r\nD:\\b\r.c\r\n",
     "Error: Control character in source line 2 of file: %P"},
    {"NulInSourceLine", std::string("D:\\a.c\r\nD:\\b\0.c\r\n", 17),
     "Error: Control character in source line 2 of file: %P"},
    {"CarriageReturnOnlyLineEnds", "D:\\a.c\rD:\\b.c\rD:\\c.c\r",
     "Error: Control character in source line 1 of file: %P"},
    {"DoubleQuoteInFolderName", "FolderName=proj\" -op \"E:\\Elsewhere\\\" \"D:\\Secret\\x.c\r\n",
     "Error: Double quote in the FolderName= value on line 1 of file: %P"},
    {"Utf16CharacterAnsiLacks", utf16FromAnsi(L"D:\\a.c\r\nFolderName=P\r\nD:\\\u0141.c\r\n"),
     "Error: Character not valid in UTF-16 or missing from ANSI code page 1252 on line 3 of file: "
     "%P"},
    {"LineLongerThanTheInterpreterReads", "D:\\" + std::string(8200, 'x') + ".c\r\n",
     "Error: Path makes a batch line longer than the command interpreter reads (8190 "
     "characters): D:\\" +
         std::string(8200, 'x') + ".c"},
};

class ProjectRefused : public Refusal, public ::testing::WithParamInterface<ProjectRefusal> {};

TEST_P(ProjectRefused, NothingWritten) {
  if (GetACP() != 1252) GTEST_SKIP() << "written for ANSI 1252, not " << GetACP();
  const ProjectRefusal& c = GetParam();
  writeBytes(project(), c.content);
  writeOldOutputs();
  expectRefused("", 2, replaced(c.error, "%P", project()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectRefused, ::testing::ValuesIn(projectRefusals),
                         testing::caseName<ProjectRefusal>);

// Project files whose end never comes or that no memory holds: the run ends
// at once with the file named, and nothing is written.
TEST_F(Refusal, DeviceAsProjectFile) {
  std::vector<std::string> devices = {"\\\\.\\NUL"};
  // Under Wine the host's devices are files too; reading this one never ends.
  if (runsUnderWine()) devices.push_back("Z:\\dev\\zero");
  writeOldOutputs();
  for (const std::string& device : devices) {
    const auto started = std::chrono::steady_clock::now();
    expectRefused(device, 2, "Error: Not a file on disk: " + device);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << device;
  }
  // Names the system takes for devices, relative to the current folder: the
  // console would be read until the user ends it. The full path is the
  // device's ("con.txt" is a file on Windows 11, whose full path says so).
  for (const std::string device : {"CON", "PRN", "LPT1", "COM9", "CONIN$", "con.txt"}) {
    const std::string fullPath = systemFullPath(device);
    if (fullPath.rfind("\\\\.\\", 0) != 0) continue;
    const auto started = std::chrono::steady_clock::now();
    expectRefused(device, 2, "Error: Not a file on disk: " + fullPath);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << device;
  }
}

TEST_F(Refusal, ProjectFileLargerThanMemory) {
  // Wine takes its memory from Linux, which grants any amount when told to
  // overcommit always; the run would then read 8 TiB of zeros.
  if (runsUnderWine() && readBytes("Z:\\proc\\sys\\vm\\overcommit_memory").rfind('1', 0) == 0) {
    GTEST_SKIP() << "this Linux grants any allocation (vm.overcommit_memory=1)";
  }
  // Sparse: it takes no room on the disk, and no memory holds its length.
  const std::wstring huge = wide(workingLoc_) + L"huge.prj";
  const HANDLE file = CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD returned = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER length{};
  length.QuadPart = std::int64_t{8} << 40;  // 8 TiB
  const bool sized = SetFilePointerEx(file, length, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  if (!sized) GTEST_SKIP() << "the file system holds no sparse file of 8 TiB";
  writeOldOutputs();
  // The refusal is at once on Windows; Wine itself takes seconds to refuse
  // 8 TiB. Reading the file would take hours.
  const auto started = std::chrono::steady_clock::now();
  const RunResult run = runTool("\"" + workingLoc_ + "huge.prj\"");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  DeleteFileW(huge.c_str());
  expectEnded(run, 2, "Error: Not enough memory to read file: " + workingLoc_ + "huge.prj");
  // Not compared through filesBelow, which would read the huge file.
  for (const std::string& name : outputNames) {
    EXPECT_EQ(readBytes(workingLoc_ + name), "old " + name);
    EXPECT_FALSE(exists(workingLoc_ + name + ".new"));
  }
}

// A tmp= value that would put the files elsewhere than the batch files say,
// or break their lines. In `content`, "%B" stands for the test's folder; in
// `error`, "%C" for the path of BuildConfig.txt.
struct ConfigRefusal {
  const char* name;
  std::string content;
  std::string error;
};

void PrintTo(const ConfigRefusal& c, std::ostream* os) { *os << c.name; }

const ConfigRefusal configRefusals[] = {
    // The open calls would cut the path at the NUL and write the user's file.
    {"NulInTmpValue", std::string("[Build]\r\ntmp=%Bnotes.txt\0\r\n", 25),
     "Error: Control character in the tmp= value on line 2 of file: %C"},
    {"DoubleQuoteInTmpValue", "tmp=%Bx\"&echo INJECTED&\"\\..\\Build\r\n",
     "Error: Double quote in the tmp= value on line 1 of file: %C"},
    {"DriveRelativeTmpValue", "tmp=C:Build\r\n",
     "Error: Drive-relative tmp= value C:Build on line 1 of file: %C"},
};

class ConfigRefused : public Refusal, public ::testing::WithParamInterface<ConfigRefusal> {};

TEST_P(ConfigRefused, BeforeTheLocations) {
  const ConfigRefusal& c = GetParam();
  makeFolders(binFolder());
  writeBytes(binFolder() + "BuildConfig.txt", replaced(c.content, "%B", base_));
  writeBytes(base_ + "notes.txt", "the user's notes\r\n");
  makeFolders(base_ + "Build\\qac");
  writeBytes(project(), "D:\\a.c\r\n");
  writeOldOutputs();
  expectRefused("", 2, replaced(c.error, "%C", binFolder() + "BuildConfig.txt"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigRefused, ::testing::ValuesIn(configRefusals),
                         testing::caseName<ConfigRefusal>);

// A generated file given as the project file, in the ways a user may name it.
// "%W" stands for the working folder.
struct OutputAsProject {
  const char* name;
  std::string argument;
  std::string projectFile;  // as the run names it
  std::string output;
};

void PrintTo(const OutputAsProject& c, std::ostream* os) { *os << c.name; }

const OutputAsProject outputsAsProject[] = {
    {"ListFile", "%W_qac_list.txt", "%W_qac_list.txt", "%W_qac_list.txt"},
    {"ListFileInOtherCase", "%W_QAC_LIST.TXT", "%W_QAC_LIST.TXT", "%W_qac_list.txt"},
    {"AnalyseBatchFileThroughDotDot", "%W..\\qac\\_qac_8_1_2-R_Analyse.bat",
     "%W_qac_8_1_2-R_Analyse.bat", "%W_qac_8_1_2-R_Analyse.bat"},
    {"ViewBatchFileInOtherCaseThroughDotDot", "%W..\\qac\\_QAC_8_1_2-R_VIEW_MISRA.BAT",
     "%W_QAC_8_1_2-R_VIEW_MISRA.BAT", "%W_qac_8_1_2-R_View_Misra.bat"},
};

class OutputRefused : public Refusal, public ::testing::WithParamInterface<OutputAsProject> {};

TEST_P(OutputRefused, FileLeftAsItWas) {
  const OutputAsProject& c = GetParam();
  writeOldOutputs();
  expectRefused(
      "\"" + replaced(c.argument, "%W", workingLoc_) + "\"", 2,
      "Error: Project file is the generated file " + replaced(c.output, "%W", workingLoc_) +
          ", which the run would overwrite: " + replaced(c.projectFile, "%W", workingLoc_));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputRefused, ::testing::ValuesIn(outputsAsProject),
                         testing::caseName<OutputAsProject>);

// Names the ANSI code page cannot hold, from the system: a best-fit copy would
// name another folder.
class NamesAnsiLacks : public Refusal {
 protected:
  void SetUp() override {
    if (GetACP() != 1252) GTEST_SKIP() << "written for ANSI 1252, not " << GetACP();
    Refusal::SetUp();
  }
  std::string locationLines() const {
    return crlfLines({"qacLoc :       " + qacLoc_, "codeLoc:       " + codeLoc_,
                      "qacWorkingLoc: " + workingLoc_});
  }
};

TEST_F(NamesAnsiLacks, ProgramFolderIsRefusedAtOnce) {
  const std::wstring root = wide(base_) + polishFolder + L"\\Work\\Proj\\";
  makeFolders(root + L"Tools\\Qac");
  makeFolders(root + L"Tmp\\qac");
  copyFile(builtProgram("Brennholtzgate.exe"), root + L"Tools\\Qac\\Brennholtzgate.exe");
  {
    std::ofstream projectFile(std::filesystem::path(root + L"Tmp\\qac\\_qac_gui.prj"),
                              std::ios::binary);
    projectFile << "D:\\a.c\r\n";
  }
  const auto before = filesBelow(wide(base_));
  const RunResult run = runCommand(L"\"" + root + L"Tools\\Qac\\Brennholtzgate.exe\"", wide(base_));
  EXPECT_EQ(run.output,
            "Error: The program's folder or name holds a character that ANSI code page 1252 "
            "lacks: " +
                base_ + polishFolderInAnsi + "\\Work\\Proj\\Tools\\Qac\\Brennholtzgate.exe\r\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(filesBelow(wide(base_)), before);
}

TEST_F(NamesAnsiLacks, ArgumentIsNotACorrectPath) {
  writeBytes(project(), "D:\\a.c\r\n");
  makeFolders(wide(base_) + polishFolder);
  const auto before = filesBelow(wide(base_));
  const RunResult run = runCommand(
      L"\"" + wide(exe_) + L"\" \"" + wide(base_) + polishFolder + L"\\my.prj\"", wide(base_));
  EXPECT_EQ(withoutBanner(run.output),
            locationLines() + crlfLines({"Error:  Path not correct: " + base_ + polishFolderInAnsi +
                                         "\\my.prj"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(filesBelow(wide(base_)), before);
}

TEST_F(NamesAnsiLacks, RelativeArgumentFromSuchAFolderIsNotACorrectPath) {
  writeBytes(project(), "D:\\a.c\r\n");
  const std::wstring current = wide(base_) + polishFolder;
  makeFolders(current);
  std::ofstream(std::filesystem::path(current + L"\\my.prj"), std::ios::binary) << "D:\\a.c\r\n";
  const auto before = filesBelow(wide(base_));
  const RunResult run = runCommand(L"\"" + wide(exe_) + L"\" my.prj", current);
  EXPECT_EQ(withoutBanner(run.output),
            locationLines() + crlfLines({"Error:  Path not correct: my.prj"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(filesBelow(wide(base_)), before);
}

TEST_F(NamesAnsiLacks, RelativeArgumentFromAFolderAnsiHoldsIsRead) {
  // The a-umlaut is in 1252: the folder is not refused.
  const std::string current = base_ + "W\xE4rk\\";
  makeFolders(current);
  writeBytes(current + "my.prj", "D:\\a.c\r\n");
  const RunResult run = runTool("my.prj", current);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Found Config File: " + current + "my.prj\r\n"), std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace brennholtzgate::e2e
