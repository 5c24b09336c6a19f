/*
 * Support code for end-to-end tests that start the built tool and other programs as child
 * processes and check what they print and write. runCommand and runInterpreter go through
 * runProcess, which calls startProcess with a pipe for standard output and error and NUL for
 * input, then reads until end of file before it waits. CodeTreeTest::SetUp makes a fresh per-test
 * folder and lays the code tree in it, and runTool then runs the copied exe there and strips its
 * banner. The narrow helpers turn ANSI text into UTF-16 with wide() before calling the wide
 * Windows functions.
 */
#include "tests/e2e/e2e_support.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

namespace brennholtzgate::e2e {
namespace {

// In UTF-16: a clone can lie in a folder whose name the ANSI code page lacks
// ("Prüfung" under 932), and the programs beside us must still be found.
std::wstring moduleFolder() {
  // 32768 UTF-16 units is the longest path Windows allows. The length returned excludes the
  // terminator, so the resize drops the unused zeros.
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  // The +1 keeps the final backslash, so a file name can be appended directly. For example,
  // "C:\b\t.exe" gives "C:\b\".
  return path.substr(0, path.rfind(L'\\') + 1);
}

// The process id plus the suite and test names keep two test programs, and two tests, out of each
// other's folders. remove_all clears a folder that an earlier failed run kept.
std::string freshTestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(sizeof temp, temp);
  std::string folder = std::string(temp) + "bhg-e2e-" + std::to_string(GetCurrentProcessId()) +
                       "-" + info->test_suite_name() + "-" + info->name() + "\\";
  // Names of parameterized tests contain '/', which would otherwise split the name into
  // subfolders.
  for (char& c : folder) {
    if (c == '/') c = '-';
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  makeFolders(folder);
  return folder;
}

}  // namespace

std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
  // The search resumes after the inserted value, so a value that contains the placeholder is not
  // replaced again. For example, "%x%" becomes "a%x%" in "%x%%x%", giving "a%x%a%x%".
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

std::wstring wide(const std::string& ansi) {
  if (ansi.empty()) return std::wstring();
  const int size = static_cast<int>(ansi.size());
  // A character of the ANSI code page takes one or more bytes and becomes one UTF-16 unit, so the
  // byte count is room enough. The resize trims to what was written, which is empty when the
  // conversion fails.
  std::wstring text(ansi.size(), L'\0');
  text.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, text.data(), size)));
  return text;
}

namespace {

// The environment block runInterpreter gives the interpreter: the variables
// Windows programs need, from ours, and a PATH of the system folders only.
std::wstring interpreterEnvironment() {
  std::wstring block;
  for (const wchar_t* name :
       {L"SystemRoot", L"SystemDrive", L"ComSpec", L"PATHEXT", L"TEMP", L"TMP", L"WINDIR"}) {
    std::wstring value(32768, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    // 0 means the variable is missing. A length of at least the buffer size means it did not fit,
    // since the call then returns the size it needs. Either way the variable is left out.
    if (length == 0 || length >= value.size()) continue;
    value.resize(length);
    // Each name=value ends in its own null, and the extra null added below ends the block, as
    // CreateProcessW reads it.
    block += std::wstring(name) + L"=" + value + L'\0';
  }
  std::wstring systemRoot(MAX_PATH, L'\0');
  systemRoot.resize(GetWindowsDirectoryW(systemRoot.data(), MAX_PATH));
  // With a Windows folder of "C:\Windows" this gives "PATH=C:\Windows\system32;C:\Windows".
  block += L"PATH=" + systemRoot + L"\\system32;" + systemRoot + L'\0';
  block += L'\0';
  return block;
}

// Starts `commandLine` with `input` as its standard input and `output` as its
// standard output and error. A start that fails is tried once more after a
// moment: seen once under Wine with two test programs running side by side.
// A second failure is reported; the process's handles are null then.
PROCESS_INFORMATION startProcess(const std::wstring& commandLine, const std::wstring& currentFolder,
                                 HANDLE input, HANDLE output, DWORD creationFlags,
                                 const std::wstring& environment) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets a writable copy with a terminator.
  // The environment block already carries its own terminating nulls.
  std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back(L'\0');
  std::vector<wchar_t> mutableEnvironment(environment.begin(), environment.end());
  const auto start = [&] {
    // Handle inheritance must be on for the child to receive the pipe's write end and the NUL
    // handle. An empty environment or folder means the child takes ours.
    return CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, TRUE,
                          creationFlags | (environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT),
                          environment.empty() ? nullptr : mutableEnvironment.data(),
                          currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup,
                          &process);
  };
  if (start()) return process;
  std::fprintf(stderr, "starting a command failed (error %lu); trying once more\n",
               static_cast<unsigned long>(GetLastError()));
  Sleep(200);
  if (start()) return process;
  ADD_FAILURE() << "could not start the command, error " << GetLastError();
  // A zeroed PROCESS_INFORMATION is the failure signal; callers test hProcess against null.
  return PROCESS_INFORMATION{};
}

// A handle to NUL that child processes inherit.
HANDLE inheritableNul() {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, OPEN_EXISTING, 0, nullptr);
}

RunResult runProcess(const std::wstring& commandLine, const std::wstring& currentFolder,
                     DWORD creationFlags, const std::wstring& environment) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  // Both ends start inheritable. The read end is then made non-inheritable, so the child and
  // anything it starts hold only the write end.
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    ADD_FAILURE() << "CreatePipe failed";
    return {};
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const HANDLE noInput = inheritableNul();
  const PROCESS_INFORMATION process =
      startProcess(commandLine, currentFolder, noInput, writeEnd, creationFlags, environment);
  // Our copy of the write end must close now. ReadFile reports end of file only once every write
  // handle is closed, and otherwise the loop below would wait forever.
  CloseHandle(writeEnd);
  CloseHandle(noInput);

  RunResult result;
  if (process.hProcess == nullptr) {
    CloseHandle(readEnd);
    return result;
  }
  char chunk[4096];
  DWORD got = 0;
  // Reading comes before waiting, because a child that fills the pipe's buffer blocks until
  // someone reads. Waiting first could then hang both processes.
  while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    result.output.append(chunk, got);
  }
  CloseHandle(readEnd);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  result.status = static_cast<int>(status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return result;
}

}  // namespace

RunResult runCommand(const std::string& commandLine, const std::string& currentFolder) {
  return runCommand(wide(commandLine), wide(currentFolder));
}

RunResult runCommand(const std::wstring& commandLine, const std::wstring& currentFolder) {
  return runProcess(commandLine, currentFolder, 0, std::wstring());
}

void* startInBackground(const std::string& commandLine, const std::string& currentFolder) {
  const HANDLE nul = inheritableNul();
  const PROCESS_INFORMATION process =
      startProcess(wide(commandLine), wide(currentFolder), nul, nul, 0, std::wstring());
  CloseHandle(nul);
  // The thread handle is not needed. The caller must close the returned process handle, which is
  // null when the start failed.
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  return process.hProcess;
}

long exitStatusOnConsole(const std::wstring& commandLine, const std::wstring& currentFolder,
                         void* console) {
  const PROCESS_INFORMATION process =
      startProcess(commandLine, currentFolder, console, console, 0, std::wstring());
  // -1 also comes back when GetExitCodeProcess fails.
  if (process.hProcess == nullptr) return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  const bool known = GetExitCodeProcess(process.hProcess, &status) != 0;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return known ? static_cast<long>(status) : -1;
}

RunResult runInterpreter(const std::string& arguments, const std::string& currentFolder) {
  // cmd.exe is taken from the system folder, not from COMSPEC, and quoted in case that path holds
  // spaces.
  std::wstring comSpec(MAX_PATH, L'\0');
  comSpec.resize(GetSystemDirectoryW(comSpec.data(), MAX_PATH));
  comSpec += L"\\cmd.exe";
  return runProcess(L"\"" + comSpec + L"\" " + wide(arguments), wide(currentFolder),
                    CREATE_NO_WINDOW, interpreterEnvironment());
}

std::wstring builtProgram(const std::string& fileName) { return moduleFolder() + wide(fileName); }

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void makeFolders(const std::string& path) {
  // Split in UTF-16: in a code page of two-byte characters the second byte
  // of one can be a backslash. std::filesystem would not read a narrow path
  // in the ANSI code page (it would make the euro sign U+0080).
  makeFolders(wide(path));
}

void makeFolders(const std::wstring& path) {
  // The search starts at index 3 to pass the drive root "C:\". Each prefix up to a backslash is
  // created, and npos then makes the whole path. For "C:\a\b\" the calls are "C:\a", "C:\a\b" and
  // "C:\a\b\", and the last of these reports ERROR_ALREADY_EXISTS, which is accepted.
  for (std::size_t end = path.find(L'\\', 3);; end = path.find(L'\\', end + 1)) {
    const std::wstring folder = path.substr(0, end);
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
      ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    }
    if (end == std::wstring::npos) break;
  }
}

void copyFile(const std::wstring& from, const std::wstring& to) {
  ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE));
}

std::map<std::wstring, std::string> filesBelow(const std::wstring& folder) {
  std::map<std::wstring, std::string> files;
  // Keys are full paths, so comparing two maps shows any file added, removed or changed. A missing
  // folder makes the iterator throw.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().wstring()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

void copyFile(const std::string& from, const std::string& to) {
  ASSERT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << "cannot copy " << from << " to " << to;
}

bool westernCodePages() { return GetACP() == 1252 && (GetOEMCP() == 437 || GetOEMCP() == 850); }

bool runsUnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string echoedByInterpreter(const std::string& ansiText) {
  const UINT codePage = GetOEMCP();
  // When the OEM and ANSI code pages agree, the echo is the same bytes.
  if (codePage == GetACP() || ansiText.empty()) return ansiText;
  const std::wstring text = wide(ansiText);
  const int wideSize = static_cast<int>(text.size());
  // Each ANSI byte gives at most one UTF-16 unit, so this leaves four bytes for each unit.
  std::string echoed(ansiText.size() * 4, '\0');
  echoed.resize(static_cast<std::size_t>(
      WideCharToMultiByte(codePage, 0, text.data(), wideSize, echoed.data(),
                          static_cast<int>(echoed.size()), nullptr, nullptr)));
  return echoed;
}

std::vector<std::wstring> screenLines(const std::vector<std::wstring>& rows, std::size_t width) {
  std::vector<std::wstring> lines;
  std::wstring line;
  for (const std::wstring& row : rows) {
    line += row;
    // A full row whose last cell is not blank goes on in the next row. With width 80, an 80-cell
    // row ending in 'x' is joined to the row after it.
    if (row.size() == width && !row.empty() && row.back() != L' ') continue;
    // For an all-blank line, find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
    // becomes empty and is dropped.
    line.resize(line.find_last_not_of(L' ') + 1);
    if (!line.empty()) lines.push_back(line);
    line.clear();
  }
  // A last row that was full and not blank leaves a pending line.
  line.resize(line.find_last_not_of(L' ') + 1);
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string withoutBanner(const std::string& output) {
  static const std::regex banner("Brennholtzgate\\.exe version " BRENNHOLTZGATE_VERSION_MAJOR_MINOR
                                 " from [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}\r\n"
                                 "Copyright \\(C\\) 2018-2026 The Brennholtzgate authors\r\n");
  std::smatch match;
  // match_continuous ties the banner to the very start of the output. On a mismatch the whole
  // output is returned, so later comparisons still show it.
  if (!std::regex_search(output, match, banner, std::regex_constants::match_continuous)) {
    ADD_FAILURE() << "no banner at the start of:\n" << output;
    return output;
  }
  return match.suffix().str();
}

void CodeTreeTest::SetUp() {
  base_ = freshTestFolder();
  layTree(base_);
}

void CodeTreeTest::layTree(const std::string& root) {
  codeLoc_ = root + "Work\\Proj\\";
  qacLoc_ = codeLoc_ + "Tools\\Qac\\";
  workingLoc_ = codeLoc_ + "Tmp\\qac\\";
  exe_ = qacLoc_ + "Brennholtzgate.exe";
  makeFolders(qacLoc_);
  makeFolders(workingLoc_);
  // The tool runs from inside the tree, so what it reports of its locations can be compared with
  // the members.
  copyFile(builtProgram("Brennholtzgate.exe"), wide(exe_));
}

void CodeTreeTest::useTestPointBuild() {
  copyFile(builtProgram("test-points\\Brennholtzgate.exe"), wide(exe_));
}

void CodeTreeTest::TearDown() {
  // On failure the folder stays for inspection, and freshTestFolder clears it on the next run of
  // the same test.
  if (HasFailure()) return;  // keep the tree to look at
  std::error_code ignored;
  std::filesystem::remove_all(base_, ignored);
}

RunResult CodeTreeTest::runTool(const std::string& arguments, const std::string& currentFolder) {
  std::string commandLine = "\"" + exe_ + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  // Without a folder the tool runs from base_.
  RunResult result = runCommand(commandLine, currentFolder.empty() ? base_ : currentFolder);
  result.output = withoutBanner(result.output);
  return result;
}

void CodeTreeTest::expectLinesTaken(const std::vector<LineCase>& cases) {
  const std::string project = workingLoc_ + "_qac_gui.prj";
  const std::string listFile = workingLoc_ + "_qac_list.txt";
  for (const LineCase& c : cases) {
    const std::string shown = ::testing::PrintToString(c.line);
    writeBytes(project, "D:\\a.c\r\n" + c.line + "\r\nD:\\b.c\r\n");
    // This snapshot of every file lets a refused line show that the run wrote nothing.
    const auto before = filesBelow(wide(base_));
    const RunResult run = runTool();
    if (c.taken == LineTaken::refused) {
      EXPECT_EQ(run.status, 2) << shown << run.output;
      const std::string error = "Error: Character not valid in ANSI code page " +
                                std::to_string(GetACP()) + " on line 2 of file: " + project;
      // rfind takes the last "Error: " because the refusal is expected to end the output.
      const std::size_t errorAt = run.output.rfind("Error: ");
      ASSERT_NE(errorAt, std::string::npos) << shown << run.output;
      EXPECT_EQ(run.output.substr(errorAt), error + "\r\n") << shown;
      EXPECT_EQ(filesBelow(wide(base_)), before) << shown;
      continue;
    }
    EXPECT_EQ(run.status, 0) << shown << run.output;
    std::vector<std::string> lines = {"-op\"" + workingLoc_ + "\"",
                                      "-cmaf \"" + workingLoc_ + "cmaFile\"", "\"D:\\a.c\""};
    if (c.taken == LineTaken::asEntry) lines.push_back("\"" + c.line + "\"");
    lines.push_back("\"D:\\b.c\"");
    EXPECT_EQ(readBytes(listFile), crlfLines(lines)) << shown;
  }
}

void CodeTreeTest::expectArgumentLimitInAnsiBytes(const std::string& character) {
  // Whole characters are added while at least 8 bytes stay free, leaving four or more for 'x'
  // before ".prj". For example, with base_ at 60 bytes, a 2-byte character and a length of 259, 95
  // characters give 190 bytes, then 5 'x' and ".prj" make 259.
  for (const std::size_t length : {std::size_t{259}, std::size_t{260}}) {
    // <base><characters><x...>.prj, of exactly `length` ANSI bytes.
    std::string argument;
    while (base_.size() + argument.size() + character.size() + 8 <= length) argument += character;
    argument += std::string(length - base_.size() - argument.size() - 4, 'x') + ".prj";
    ASSERT_EQ((base_ + argument).size(), length);
    // Fewer than 260 UTF-16 units means only the ANSI byte count crosses the limit.
    ASSERT_LT(wide(base_ + argument).size(), 260U);
    const RunResult run = runTool(argument);
    if (length < 260) {
      // A path: the file it names does not exist.
      EXPECT_EQ(run.status, 2) << length << run.output;
      EXPECT_NE(run.output.find("File Not Found: " + base_ + argument + "\r\n"), std::string::npos)
          << length << run.output;
    } else {
      // 260 bytes is one past the limit: status 1, and the message ends the output.
      EXPECT_EQ(run.status, 1) << length << run.output;
      const std::string last = "Error:  Path not correct: " + argument + "\r\n";
      ASSERT_GE(run.output.size(), last.size()) << run.output;
      EXPECT_EQ(run.output.substr(run.output.size() - last.size()), last);
    }
  }
}

}  // namespace brennholtzgate::e2e
