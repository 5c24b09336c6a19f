// The three generated files replace the old ones as one set, or nothing
// changes: written by the real writers, as a run writes them.
#include "files/output_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "driver/globals.h"
#include "files/errors.h"
#include "generate/batch_files.h"
#include "generate/list_file.h"
#include "tests/test_support.h"

namespace brennholtzgate {
namespace {

using testing::readBytes;
using testing::writeBytes;

class OutputSet : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    qacLoc = "D:\\Q\\";
    qacWorkingLoc = "D:\\W\\";
    entryQueue.assign(5000, "D:\\Work\\Proj\\Src\\file.c");
    paths_ = {pathOf("_qac_list.txt"), pathOf("a.bat"), pathOf("v.bat")};
  }
  void writeOldSet() {
    for (const std::string& path : paths_) writeBytes(path, "old " + path);
  }
  // `afterWriting` runs when the three new files are complete.
  void writeSet(const std::function<void()>& afterWriting = [] {}) {
    std::string printed;
    testing::captureOutput(printed, [&] {
      replaceAsOneSet(paths_, [&] {
        writeListFile(qacWorkingLoc, paths_[0]);
        writeAnalyseBatch(paths_[1], "D:\\Q\\qac", "D:\\Q\\", "D:\\W\\_qac_cfg.txt");
        writeViewBatch(paths_[2], "D:\\Q\\Viewer", "D:\\Q\\", paths_[0], "D:\\W\\_qac_cfg.txt");
        afterWriting();
      });
    });
  }
  // Every file in the test's folder and its bytes.
  std::map<std::string, std::string> folderContent() const {
    std::map<std::string, std::string> content;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      content[entry.path().filename().string()] =
          entry.is_regular_file() ? readBytes(entry.path().string()) : "<folder>";
    }
    return content;
  }

  std::vector<std::string> paths_;
};

TEST_F(OutputSet, ReplacesEveryOldFileAndLeavesNothingElse) {
  writeOldSet();
  writeSet();
  const auto content = folderContent();
  ASSERT_EQ(content.size(), 3U);
  EXPECT_EQ(content.at("_qac_list.txt").substr(0, 4), "-op\"");
  EXPECT_EQ(content.at("a.bat").substr(0, 9), "@echo off");
  EXPECT_EQ(content.at("v.bat").substr(0, 9), "@echo off");
}

#ifndef _WIN32
TEST_F(OutputSet, FullDiskInTheLastFileChangesNothing) {
  writeOldSet();
  const auto before = folderContent();
  // The list file and most of the analysis batch fit, the rest does not.
  testing::refusedWritesBeyond(200000, [&] {
    try {
      writeSet();
      ADD_FAILURE() << "no error raised";
    } catch (const bad_write& error) {
      EXPECT_EQ(error.path(), paths_[1]);
    }
  });
  EXPECT_EQ(folderContent(), before);
}
#endif

TEST_F(OutputSet, LastFileThatMayNotBeReplacedChangesNothing) {
  writeOldSet();
  std::filesystem::remove(paths_[2]);
  std::filesystem::create_directory(paths_[2]);
  const auto before = folderContent();
  try {
    writeSet();
    FAIL() << "no error raised";
  } catch (const bad_open& error) {
    EXPECT_EQ(error.path(), paths_[2]);
  }
  EXPECT_EQ(folderContent(), before);
}

// The second file cannot be put in place after the first was: its old file
// cannot move aside, as a name taken by a folder shows. The first is put
// back.
TEST_F(OutputSet, FailedReplacementPutsTheEarlierFilesBack) {
  writeOldSet();
  std::filesystem::create_directories(oldFileFor(paths_[1]) + "/taken");
  const auto before = folderContent();
  try {
    writeSet();
    FAIL() << "no error raised";
  } catch (const bad_replace& error) {
    EXPECT_EQ(errorLine(error), "Error: Could not replace file: " + paths_[1]);
  }
  EXPECT_EQ(folderContent(), before);
}

// The last file, which replaces its old one without moving it aside, cannot
// take its place after the first two did (another program took its new file
// away): the first two are put back, the last old file never moved.
TEST_F(OutputSet, FailedLastReplacementPutsTheEarlierFilesBack) {
  writeOldSet();
  const auto before = folderContent();
  try {
    writeSet([&] { std::filesystem::remove(newFileFor(paths_[2])); });
    FAIL() << "no error raised";
  } catch (const bad_replace& error) {
    EXPECT_EQ(error.path(), paths_[2]);
  }
  EXPECT_EQ(folderContent(), before);
}

// Without old files, the files already put in place go again: the last new
// file vanishes before its turn (another program took it away).
TEST_F(OutputSet, FailedReplacementRemovesFilesThatWereNotThereBefore) {
  try {
    writeSet([&] { std::filesystem::remove(newFileFor(paths_[2])); });
    FAIL() << "no error raised";
  } catch (const bad_replace& error) {
    EXPECT_EQ(error.path(), paths_[2]);
  }
  EXPECT_TRUE(folderContent().empty());
}

}  // namespace
}  // namespace brennholtzgate
