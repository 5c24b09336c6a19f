// The three generated files replace the old ones as one set, or nothing
// changes: written by the real writers, as a run writes them.
#include "files/output_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "files/errors.h"
#include "generate/batch_files.h"
#include "generate/list_file.h"
#include "platform/test_points.h"
#include "state/globals.h"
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

// Natively: files without write permission, test points that fail a step.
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

// An old file that may not be replaced stops the run before anything is
// written: a folder of that name, and, natively as on Windows, a file
// without write permission (root is refused too, as the administrator is by
// the read-only attribute).
TEST_F(OutputSet, LastFileThatMayNotBeReplacedChangesNothing) {
  for (const bool folder : {true, false}) {
    writeOldSet();
    if (folder) {
      std::filesystem::remove(paths_[2]);
      std::filesystem::create_directory(paths_[2]);
    } else {
      std::filesystem::permissions(paths_[2], std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
    }
    const auto before = folderContent();
    try {
      writeSet();
      ADD_FAILURE() << "no error raised";
    } catch (const bad_open& error) {
      EXPECT_EQ(error.path(), paths_[2]);
    }
    EXPECT_EQ(folderContent(), before) << (folder ? "folder" : "read-only");
    std::filesystem::remove_all(paths_[2]);
  }
}

// Files of the user's beside the generated ones, named like them, stay byte
// for byte after a complete run and after a refused one.
TEST_F(OutputSet, UsersFilesOfSimilarNamesStay) {
  writeOldSet();
  std::map<std::string, std::string> usersFiles;
  for (const std::string& path : paths_) {
    for (const char* suffix : {".old", ".new", ".bak", ".tmp"}) {
      writeBytes(path + suffix, "user's " + path + suffix);
      usersFiles[path + suffix] = "user's " + path + suffix;
    }
  }
  for (const char* name : {"_qac~01.tmp", "_qac~000g.tmp", "_qac~0001.tmp.bak", "qac~0001.tmp"}) {
    writeBytes(pathOf(name), "user's");
    usersFiles[pathOf(name)] = "user's";
  }
  writeSet();
  std::filesystem::remove(paths_[2]);
  std::filesystem::create_directory(paths_[2]);
  EXPECT_THROW(writeSet(), bad_open);
  for (const auto& [path, bytes] : usersFiles) EXPECT_EQ(readBytes(path), bytes) << path;
}

// A step of the placing that fails, at each step: the old set is back, byte
// for byte, and nothing else is left. Without an old set, the new files
// placed before the failure go again.
TEST_F(OutputSet, FailedStepOfThePlacingPutsTheOldSetBack) {
  for (const bool oldSet : {true, false}) {
    for (const std::string step : {"backup 1", "backup 2", "place 1", "place 2", "place 3"}) {
      if (!oldSet && step.rfind("backup", 0) == 0) continue;
      for (const std::string& path : paths_) std::filesystem::remove(path);
      if (oldSet) writeOldSet();
      const auto before = folderContent();
      setTestPointHandler([&](const std::string& point) { return point == step; });
      try {
        writeSet();
        ADD_FAILURE() << step << ": no error raised";
      } catch (const bad_replace& error) {
        const std::size_t file = static_cast<std::size_t>(step.back() - '1');
        EXPECT_EQ(errorLine(error), "Error: Could not replace file: " + paths_[file]) << step;
      }
      setTestPointHandler({});
      EXPECT_EQ(folderContent(), before) << step << (oldSet ? ", old set" : ", no old set");
    }
  }
}

// The last file of the set needs no second name: it replaces its old file
// last, and a failure of that step leaves the old file where it was.
TEST_F(OutputSet, LastFileGetsNoSecondName) {
  writeOldSet();
  std::vector<std::string> points;
  setTestPointHandler([&](const std::string& point) {
    points.push_back(point);
    return false;
  });
  writeSet();
  EXPECT_EQ(points, (std::vector<std::string>{"backup 1", "backup 2", "place 1", "place 2",
                                              "place 3", "remove 1", "remove 2"}));
}

// A run stopped between two steps of the placing, as a killed run stops:
// every generated name holds a whole file, the old one or the new one, and
// the next run leaves the new set and nothing else.
TEST_F(OutputSet, RunStoppedAtAnyStepLeavesWholeFilesAndTheNextCleansUp) {
  struct Stopped {};
  writeSet();
  std::map<std::string, std::string> newSet;
  for (const std::string& path : paths_) newSet[path] = readBytes(path);
  for (const std::string step :
       {"backup 1", "backup 2", "place 1", "place 2", "place 3", "remove 1", "remove 2"}) {
    writeOldSet();
    setTestPointHandler([&](const std::string& point) -> bool {
      if (point == step) throw Stopped{};
      return false;
    });
    EXPECT_THROW(writeSet(), Stopped) << step;
    setTestPointHandler({});
    for (const std::string& path : paths_) {
      const std::string bytes = readBytes(path);
      EXPECT_TRUE(bytes == "old " + path || bytes == newSet[path]) << step << ": " << path;
    }
    removeLeftovers(pathOf(""), pathOf("_qac_gui.prj"));
    writeSet();
    EXPECT_EQ(folderContent().size(), 3U) << step;
  }
}

// An old file that cannot be put back stays under its second name, and the
// error line says where.
TEST_F(OutputSet, OldFileThatCannotBePutBackIsNamed) {
  writeOldSet();
  setTestPointHandler([&](const std::string& point) {
    if (point != "place 3") return false;
    // The first name is taken by a folder, which no file replaces.
    std::filesystem::remove(paths_[0]);
    std::filesystem::create_directories(paths_[0] + "/taken");
    return true;
  });
  try {
    writeSet();
    FAIL() << "no error raised";
  } catch (const bad_replace& error) {
    const std::vector<std::string> kept = toolsOwnFiles();
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(readBytes(pathOf(kept[0])), "old " + paths_[0]);
    EXPECT_EQ(errorLine(error), "Error: Could not replace file: " + paths_[2] + "; the old " +
                                    paths_[0] + " is kept as " + pathOf(kept[0]));
  }
  EXPECT_EQ(readBytes(paths_[1]), "old " + paths_[1]);
  EXPECT_EQ(readBytes(paths_[2]), "old " + paths_[2]);
}

// What a killed run left goes; what is not of the tool's names stays, and so
// does the project file under any name.
TEST_F(OutputSet, LeftoversOfAKilledRunGoAndNothingElse) {
  const std::vector<std::string> leftovers = {"_qac~0000.tmp", "_qac~00FF.tmp", "_qac~A1B2.tmp"};
  const std::vector<std::string> kept = {"_qac~01.tmp",       "_qac~000g.tmp",  "_qac~00ff.tmp",
                                         "_qac~0001.tmp.bak", "x_qac~0001.tmp", "_qac~12345.tmp",
                                         "_qac~0009.tmp"};
  for (const auto& name : leftovers) writeBytes(pathOf(name), "left");
  for (const auto& name : kept) writeBytes(pathOf(name), "kept");
  std::filesystem::create_directory(pathOf("_qac~0ABC.tmp"));
  removeLeftovers(pathOf(""), pathOf("_qac~0009.tmp"));
  for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(pathOf(name))) << name;
  for (const auto& name : kept) EXPECT_EQ(readBytes(pathOf(name)), "kept") << name;
  EXPECT_TRUE(std::filesystem::is_directory(pathOf("_qac~0ABC.tmp")));
}

// The tool's own names are never longer than the generated names they stand
// for, and none of them is taken when a file of that name is there.
TEST_F(OutputSet, OwnNamesAreShortAndNew) {
  writeOldSet();
  writeBytes(pathOf("_qac~0000.tmp"), "someone's");
  std::vector<std::string> seen;
  setTestPointHandler([&](const std::string& point) {
    if (point == "place 1") seen = toolsOwnFiles();
    return false;
  });
  writeSet();
  EXPECT_EQ(seen.size(), 1U + 3U + 2U) << "someone's file, three new files, two backups";
  for (const std::string& name : seen) EXPECT_LE(name.size(), std::string("_qac_list.txt").size());
  EXPECT_EQ(readBytes(pathOf("_qac~0000.tmp")), "someone's");
}

#endif

}  // namespace
}  // namespace brennholtzgate
