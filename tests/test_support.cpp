/*
 * Shared helpers for the test programs: a fixture that gives each test its own empty temporary
 * folder, a reset of the global run state, entry setters and readers, binary file I/O, a file-size
 * limit harness and a byte comparison that reports where two texts part. SetUp builds the folder
 * and then calls resetRun, and TearDown disarms test points and refused calls (off Windows),
 * removes the folder and resets again, so no test sees another's globals.
 */
#include "tests/test_support.h"

#ifdef _WIN32
#include <process.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>

#include "files/output_set.h"
#include "platform/test_points.h"
#include "state/globals.h"

namespace brennholtzgate::testing {
namespace {

int processId() {
#ifdef _WIN32
  return _getpid();
#else
  return getpid();
#endif
}

#ifndef _WIN32
// Written from the signal handler, hence volatile sig_atomic_t.
volatile sig_atomic_t refusedWrites = 0;

void countRefusedWrite(int /*signal*/) { refusedWrites = refusedWrites + 1; }
#endif

}  // namespace

#ifndef _WIN32
// Lowers the soft file-size limit to bytes, so a write past it fails and raises SIGXFSZ, which is
// counted here instead of ending the process. Limit and handler are restored whether work returns
// or throws; the count of refused writes is returned.
int refusedWritesBeyond(std::uint64_t bytes, const std::function<void()>& work) {
  struct sigaction counting {};
  struct sigaction original {};
  counting.sa_handler = countRefusedWrite;
  sigemptyset(&counting.sa_mask);
  EXPECT_EQ(sigaction(SIGXFSZ, &counting, &original), 0);
  rlimit originalLimit{};
  EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &originalLimit), 0);
  rlimit limit = originalLimit;
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  // Reset only after the handler is installed, so counts from earlier calls never leak in.
  refusedWrites = 0;
  try {
    work();
  } catch (...) {
    setrlimit(RLIMIT_FSIZE, &originalLimit);
    sigaction(SIGXFSZ, &original, nullptr);
    throw;
  }
  setrlimit(RLIMIT_FSIZE, &originalLimit);
  sigaction(SIGXFSZ, &original, nullptr);
  return refusedWrites;
}
#endif

namespace {

// What the views of entryQueue point into when a test set the entries.
std::deque<std::string> entryTexts;

}  // namespace

// Puts the globals back to the values a fresh run starts with; cmaFile falls back to the literal
// "cmaFile" the tests expect.
void resetRun() {
  qacLoc.clear();
  qacWorkingLoc.clear();
  cmaFile = "cmaFile";
  // Cleared before entryTexts so no view outlives the text it points into.
  entryQueue.clear();
  entryByteKinds.reset();
  entryTexts.clear();
}

// Texts are stored first and views pushed afterwards. The views point at strings that stay in
// place while entryTexts is left alone.
void setEntries(std::vector<std::string> paths) {
  entryQueue.clear();
  entryTexts.assign(paths.begin(), paths.end());
  for (const std::string& path : entryTexts) entryQueue.push_back(path);
}

std::vector<std::string> entries() { return {entryQueue.begin(), entryQueue.end()}; }

void TempFolderTest::SetUp() {
  // Named after the test and the process, so that tests running in parallel
  // processes (the same program under two code pages too) never share a folder.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("bhg-") + std::to_string(processId()) + "-" +
                     info->test_suite_name() + "-" + info->name();
  // Parameterized test names hold '/', which would otherwise make a nested path.
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  folder_ = std::filesystem::temp_directory_path() / name;
  // Clears anything left by an earlier run that had the same process id.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  resetRun();
}

void TempFolderTest::TearDown() {
#ifndef _WIN32
  setTestPointHandlers({});
  refuseLinks(false);
  refuseRemovingToolsFiles(false);
#endif
  // The error_code overload keeps TearDown from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  resetRun();
}

std::string TempFolderTest::pathOf(const std::string& name) const {
  return (folder_ / name).string();
}

std::vector<std::string> TempFolderTest::toolsOwnFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    if (isTemporaryName(name)) names.push_back(name);
  }
  return names;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(out.is_open()) << path;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Seven points: backup of files 0 and 1, placing of files 0 to 2, removing the backup of files 0
// and 1.
std::vector<std::string> placingPointsOfThree() {
  return {test_point::ofFile(test_point::backup, 0),
          test_point::ofFile(test_point::backup, 1),
          test_point::ofFile(test_point::place, 0),
          test_point::ofFile(test_point::place, 1),
          test_point::ofFile(test_point::place, 2),
          test_point::ofFile(test_point::removeBackup, 0),
          test_point::ofFile(test_point::removeBackup, 1)};
}

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
  const auto difference =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  if (difference.first == actual.end() && difference.second == expected.end()) {
    return ::testing::AssertionSuccess();
  }
  const auto at = static_cast<std::size_t>(difference.first - actual.begin());
  // Shows 32 bytes starting up to 16 before the first difference. At 40 this gives bytes 24 to 55,
  // and at 5 it gives 0 to 31. Since at never exceeds either size, substr stays in range.
  const std::size_t from = at < 16 ? 0 : at - 16;
  return ::testing::AssertionFailure()
         << actual.size() << " bytes where " << expected.size() << " were expected, first "
         << "different at " << at << ": " << ::testing::PrintToString(actual.substr(from, 32))
         << " instead of " << ::testing::PrintToString(expected.substr(from, 32));
}

}  // namespace brennholtzgate::testing
