// What the batch writers do when their file cannot be opened or written.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/errors.h"
#include "generate/batch_files.h"
#include "tests/batch_files_support.h"

namespace brennholtzgate {
namespace {

using testing::crlfLines;
using testing::readBytes;
using testing::writeBytes;

TEST_F(BatchFiles, FolderOfThatNameRaisesBadOpenAfterTheConsoleLine) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  const std::string path = pathOf("a.bat");
  std::filesystem::create_directory(path);
  EXPECT_THROW(analyse(path), bad_open);
  EXPECT_EQ(printed_, "creating: " + path + "\n");
  EXPECT_THROW(view(path), bad_open);
}

TEST_F(BatchFiles, MissingFolderRaisesBadOpen) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  EXPECT_THROW(analyse(pathOf("none/a.bat")), bad_open);
  EXPECT_THROW(view(pathOf("none/v.bat")), bad_open);
}

// The writer alone takes an entry of any length (the run refuses one that
// makes a line longer than the command interpreter reads before it writes):
// a pair of lines longer than the writer's block goes to the file whole.
#ifndef _WIN32
TEST_F(BatchFiles, FullDiskRaisesBadWriteAndKeepsTheOldFile) {
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  entryQueue.assign(5000, "D:\\Work\\Proj\\Src\\file.c");
  const std::string path = pathOf("a.bat");
  writeBytes(path, "old");
  testing::refusedWritesBeyond(0, [&] {
    EXPECT_THROW(analyse(path), bad_write);
    EXPECT_THROW(view(path), bad_write);
  });
  EXPECT_EQ(readBytes(path), "old");
  EXPECT_TRUE(toolsOwnFiles().empty());
}

TEST_F(BatchFiles, WriteFailingInTheMiddleRaisesBadWriteThere) {
  // Three blocks; the disk is full from the middle of the second on. The
  // writer stops at the first failed write, and the old file stays.
  useLocations(R"(D:\Q\)", R"(D:\W\)");
  entryQueue.assign(5000, "D:\\Work\\Proj\\Src\\file.c");
  const std::string path = pathOf("a.bat");
  writeBytes(path, "old");
  const std::uint64_t limit = 300000;
  const int refused =
      testing::refusedWritesBeyond(limit, [&] { EXPECT_THROW(analyse(path), bad_write); });
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(readBytes(path), "old");
  EXPECT_TRUE(toolsOwnFiles().empty());
}
#endif

}  // namespace
}  // namespace brennholtzgate
