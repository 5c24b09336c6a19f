#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

namespace brennholtzgate {
namespace {

using testing::writeBytes;

class SameFile : public testing::TempFolderTest {};

// A project file named in another way than the outputs is still one of them.
TEST_F(SameFile, SeenThroughOtherNames) {
  std::filesystem::create_directory(folder_ / "sub");
  const std::string file = pathOf("list.txt");
  writeBytes(file, "x");
  const std::string hardLink = pathOf("hard.txt");
  std::filesystem::create_hard_link(file, hardLink);

  EXPECT_TRUE(sameFile(file, file));
  EXPECT_TRUE(sameFile(file, (folder_ / "sub" / ".." / "list.txt").string()));
  EXPECT_TRUE(sameFile(hardLink, file));
#ifdef _WIN32
  EXPECT_TRUE(sameFile(file, pathOf("LIST.TXT")));
#else
  const std::string symbolicLink = pathOf("link.txt");
  std::filesystem::create_symlink(file, symbolicLink);
  EXPECT_TRUE(sameFile(symbolicLink, file));
#endif
}

TEST_F(SameFile, OtherOrMissingFilesAreNot) {
  writeBytes(pathOf("a.txt"), "x");
  writeBytes(pathOf("b.txt"), "x");
  EXPECT_FALSE(sameFile(pathOf("a.txt"), pathOf("b.txt")));
  EXPECT_FALSE(sameFile(pathOf("a.txt"), pathOf("missing.txt")));
  EXPECT_FALSE(sameFile(pathOf("missing.txt"), pathOf("missing.txt")));
}

}  // namespace
}  // namespace brennholtzgate
