#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace brennholtzgate::testing {

// Puts the process-wide values back to their start values, so that every test
// begins as a fresh run would.
void resetRun();

// Fills entryQueue with views of `paths`, which are kept here until the next
// call or resetRun.
void setEntries(std::vector<std::string> paths);

// The entries of entryQueue, as strings to compare.
std::vector<std::string> entries();

// A fresh, empty folder per test, removed when the test ends.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // `name` inside the test's folder, as a string the code under test takes.
  std::string pathOf(const std::string& name) const;
  // The files of the tool's own names in the test's folder.
  std::vector<std::string> toolsOwnFiles() const;

  std::filesystem::path folder_;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// Names a case of a table by its `name` member, for test names and for
// messages, instead of a dump of its bytes.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& testInfo) {
  return testInfo.param.name;
}

// The test points between the steps of putting a set of three files in
// place, in their order: "backup 1", "backup 2", "place 1" to "place 3",
// "remove 1", "remove 2".
std::vector<std::string> placingPointsOfThree();

// Joins lines with CR LF after each, the last one included.
std::string crlfLines(const std::vector<std::string>& lines);

// Whether `actual` holds the bytes of `expected`; when not, the message says
// the sizes and where the first difference is, with a few bytes around it,
// instead of a dump of both texts, which for a large file takes gigabytes.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected);

// Runs `work` with standard output captured into `printed`, kept also when
// `work` throws.
template <typename Work>
void captureOutput(std::string& printed, Work work) {
  std::ostringstream captured;
  auto* const original = std::cout.rdbuf(captured.rdbuf());
  try {
    work();
  } catch (...) {
    std::cout.rdbuf(original);
    printed = captured.str();
    throw;
  }
  std::cout.rdbuf(original);
  printed = captured.str();
}

#ifndef _WIN32
// Runs `work` with every file it writes limited to `bytes` bytes, as a full
// disk at that offset would, and returns how many writes the system refused
// for the limit (each raises SIGXFSZ, which is counted, so that the write
// fails with EFBIG instead of ending the process). A writer that stops at its
// first failed write is refused once.
int refusedWritesBeyond(std::uint64_t bytes, const std::function<void()>& work);

// Makes every read of the file at `path` fail with an I/O error once
// `afterBytes` bytes of it were read, until stopFailingReads.
void failReadsOf(const std::string& path, std::size_t afterBytes);
void stopFailingReads();

// Makes every hard link fail as a volume without them refuses one (or lets
// them be again), and counts the attempts from then on.
void refuseLinks(bool refused);
int linkAttempts();

// Makes removing a file of the tool's own names fail (or lets it be again),
// as Windows refuses for a file that another program holds.
void refuseRemovingToolsFiles(bool refused);
#endif

}  // namespace brennholtzgate::testing
