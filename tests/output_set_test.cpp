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

// The points between the steps of putting a set of three in place, in order.
const std::vector<std::string> placingPoints = testing::placingPointsOfThree();
const std::string& placeThird = placingPoints[4];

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
    ::brennholtzgate::OutputSet set = outputSetOf(paths_);
    testing::captureOutput(printed, [&] {
      replaceAsOneSet(set, [&] {
        writeListFile(set, qacWorkingLoc, paths_[0]);
        writeAnalyseBatch(set, paths_[1], "D:\\Q\\qac", "D:\\Q\\", "D:\\W\\_qac_cfg.txt");
        writeViewBatch(set, paths_[2], "D:\\Q\\Viewer", "D:\\Q\\", paths_[0],
                       "D:\\W\\_qac_cfg.txt");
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
  // Whether the folder holds what `before` held: the names and sizes first,
  // then the bytes, each difference told in a line, never the files' bytes
  // (5,000 entries each: a dump of them would take gigabytes).
  ::testing::AssertionResult folderHolds(const std::map<std::string, std::string>& before) const {
    const auto now = folderContent();
    std::string names;
    for (const auto& [name, bytes] : now)
      names += " " + name + "(" + std::to_string(bytes.size()) + ")";
    std::string namesBefore;
    for (const auto& [name, bytes] : before) {
      namesBefore += " " + name + "(" + std::to_string(bytes.size()) + ")";
    }
    if (names != namesBefore) {
      return ::testing::AssertionFailure() << "files:" << names << " instead of" << namesBefore;
    }
    for (const auto& [name, bytes] : before) {
      const auto same = testing::sameBytes(now.at(name), bytes);
      if (!same) return ::testing::AssertionFailure() << name << ": " << same.message();
    }
    return ::testing::AssertionSuccess();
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
  EXPECT_TRUE(folderHolds(before));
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
    EXPECT_TRUE(folderHolds(before)) << (folder ? "folder" : "read-only");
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
    for (const std::string& step :
         std::vector<std::string>(placingPoints.begin(), placingPoints.begin() + 5)) {
      if (!oldSet && step.rfind(test_point::backup, 0) == 0) continue;
      for (const std::string& path : paths_) std::filesystem::remove(path);
      if (oldSet) writeOldSet();
      const auto before = folderContent();
      setTestPointHandlers({}, [&](const std::string& point) { return point == step; });
      try {
        writeSet();
        ADD_FAILURE() << step << ": no error raised";
      } catch (const bad_replace& error) {
        const std::size_t file = static_cast<std::size_t>(step.back() - '1');
        EXPECT_EQ(errorLine(error), "Error: Could not replace file: " + paths_[file]) << step;
      }
      setTestPointHandlers({});
      EXPECT_TRUE(folderHolds(before)) << step << (oldSet ? ", old set" : ", no old set");
    }
  }
}

// The last file of the set needs no second name: it replaces its old file
// last, and a failure of that step leaves the old file where it was.
TEST_F(OutputSet, LastFileGetsNoSecondName) {
  writeOldSet();
  std::vector<std::string> points;
  setTestPointHandlers([&](const std::string& point) { points.push_back(point); });
  writeSet();
  EXPECT_EQ(points, placingPoints);
}

// A run stopped between two steps of the placing, as a killed run stops:
// every generated name holds a whole file, the old one or the new one, and
// the next run leaves the new set and nothing else.
TEST_F(OutputSet, RunStoppedAtAnyStepLeavesWholeFilesAndTheNextCleansUp) {
  struct Stopped {};
  writeSet();
  std::map<std::string, std::string> newSet;
  for (const std::string& path : paths_) newSet[path] = readBytes(path);
  for (const std::string& step : placingPoints) {
    writeOldSet();
    setTestPointHandlers([&](const std::string& point) {
      if (point == step) throw Stopped{};
    });
    EXPECT_THROW(writeSet(), Stopped) << step;
    setTestPointHandlers({});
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
  setTestPointHandlers({}, [&](const std::string& point) {
    if (point != placeThird) return false;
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
  setTestPointHandlers([&](const std::string& point) {
    if (point == placingPoints[2]) seen = toolsOwnFiles();
  });
  writeSet();
  EXPECT_EQ(seen.size(), 1U + 3U + 2U) << "someone's file, three new files, two backups";
  for (const std::string& name : seen) EXPECT_LE(name.size(), std::string("_qac_list.txt").size());
  EXPECT_EQ(readBytes(pathOf("_qac~0000.tmp")), "someone's");
}

// A folder that refuses hard links (FAT, some network shares) is asked once
// a set: the old files get copies as second names, the set is replaced, and
// a failed step still puts the old set back.
TEST_F(OutputSet, FolderWithoutLinksGetsCopiesAfterOneAttempt) {
  writeOldSet();
  testing::refuseLinks(true);
  writeSet();
  EXPECT_EQ(testing::linkAttempts(), 1);
  const auto content = folderContent();
  ASSERT_EQ(content.size(), 3U);
  EXPECT_EQ(content.at("a.bat").substr(0, 9), "@echo off");

  writeOldSet();
  const auto before = folderContent();
  testing::refuseLinks(true);
  setTestPointHandlers({}, [&](const std::string& point) { return point == placeThird; });
  EXPECT_THROW(writeSet(), bad_replace);
  EXPECT_EQ(testing::linkAttempts(), 1);
  EXPECT_TRUE(folderHolds(before));
}

// A disk that fills while an old file is copied as its second name: the
// error names the copy, whose write failed, and the old set and nothing else
// stays, the partial copy neither.
TEST_F(OutputSet, FullDiskWhileCopyingAnOldFileLeavesTheOldSet) {
  entryQueue.assign(3, "D:\\a.c");
  for (const std::string& path : paths_) writeBytes(path, std::string(100000, 'o'));
  const auto before = folderContent();
  testing::refuseLinks(true);
  testing::refusedWritesBeyond(20000, [&] {
    try {
      writeSet();
      ADD_FAILURE() << "no error raised";
    } catch (const bad_write& error) {
      const std::string name = std::filesystem::path(error.path()).filename().string();
      EXPECT_TRUE(isTemporaryName(name)) << errorLine(error);
      EXPECT_EQ(errorLine(error), "Error: Could not write file: " + error.path() + " (a copy of " +
                                      paths_[0] + ", removed again)");
    }
  });
  EXPECT_TRUE(folderHolds(before));
}

// A generated file whose state the system cannot tell (here: a name longer
// than the file system takes) stops the run before anything is written, and
// the error says why.
TEST_F(OutputSet, OldFileTheSystemCannotTellOfStopsBeforeWriting) {
  writeOldSet();
  paths_[2] = pathOf(std::string(300, 'v') + ".bat");
  const auto before = folderContent();
  try {
    writeSet();
    ADD_FAILURE() << "no error raised";
  } catch (const bad_open& error) {
    EXPECT_EQ(errorLine(error),
              "Error: Could not open file: " + paths_[2] + " (longer than 259 characters)");
  }
  EXPECT_TRUE(folderHolds(before));
}

// A file of the tool's own that cannot be removed after a failure (another
// program holds it) is named in the error line, and the next run removes it.
TEST_F(OutputSet, FileOfTheToolsOwnThatCannotBeRemovedIsNamed) {
  writeOldSet();
  const auto before = folderContent();
  testing::refuseRemovingToolsFiles(true);
  setTestPointHandlers({}, [&](const std::string& point) { return point == placeThird; });
  try {
    writeSet();
    ADD_FAILURE() << "no error raised";
  } catch (const bad_replace& error) {
    const std::vector<std::string> stays = toolsOwnFiles();
    ASSERT_EQ(stays.size(), 1U);
    EXPECT_EQ(errorLine(error), "Error: Could not replace file: " + paths_[2] +
                                    "; could not remove " + pathOf(stays[0]) +
                                    ", the next run removes it");
  }
  testing::refuseRemovingToolsFiles(false);
  removeLeftovers(pathOf(""), pathOf("_qac_gui.prj"));
  EXPECT_TRUE(folderHolds(before));
}

#endif

}  // namespace
}  // namespace brennholtzgate
