#include "generate/list_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/errors.h"
#include "files/output_set.h"
#include "state/globals.h"
#include "tests/test_support.h"

namespace brennholtzgate {
namespace {

using testing::crlfLines;
using testing::readBytes;
using testing::writeBytes;

// The list file written and put in place, as a run does.
void writeInPlace(const std::string& workingDir, const std::string& path) {
  OutputSet set = outputSetOf({path});
  replaceAsOneSet(set, [&] { writeListFile(set, workingDir, path); });
}

class ListFile : public testing::TempFolderTest {};

struct ListCase {
  const char* name;
  std::string workingDir;
  std::string cmaFile;
  std::vector<std::string> entries;  // the paths; the writer adds the quotes
  std::string expected;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListFileContent : public testing::TempFolderTest,
                        public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListFileContent, ByteForByte) {
  const ListCase& c = GetParam();
  cmaFile = c.cmaFile;
  testing::setEntries(c.entries);
  const std::string path = pathOf("_qac_list.txt");
  writeInPlace(c.workingDir, path);
  EXPECT_EQ(readBytes(path), c.expected);
  // The batch writers that come after see the same values.
  EXPECT_EQ(testing::entries(), c.entries);
  EXPECT_EQ(cmaFile, c.cmaFile);
}

const ListCase listCases[] = {
    {"SampleTree",
     R"(D:\Work\Proj\Tmp\qac\)",
     "cmaFile",
     {R"(D:\Work\Proj\Src\main.c)", R"(D:\Work\Proj\Src\util.c)"},
     crlfLines({R"(-op"D:\Work\Proj\Tmp\qac\")", R"(-cmaf "D:\Work\Proj\Tmp\qac\cmaFile")",
                R"("D:\Work\Proj\Src\main.c")", R"("D:\Work\Proj\Src\util.c")"})},
    {"FolderName",
     R"(D:\Work\Proj\Tmp\qac\)",
     "Proj",
     {},
     crlfLines({R"(-op"D:\Work\Proj\Tmp\qac\")", R"(-cmaf "D:\Work\Proj\Tmp\qac\Proj")"})},
    {"EmptyFolderName",
     R"(D:\Work\Proj\Tmp\qac\)",
     "",
     {},
     crlfLines({R"(-op"D:\Work\Proj\Tmp\qac\")", R"(-cmaf "D:\Work\Proj\Tmp\qac\")"})},
    {"DuplicatesAndSpacesVerbatim",
     R"(D:\My Work\Tmp\qac\)",
     "cmaFile",
     {R"(D:\My Work\a.c)", R"(D:\R&D\50%.c)", R"(D:\My Work\a.c)"},
     crlfLines({R"(-op"D:\My Work\Tmp\qac\")", R"(-cmaf "D:\My Work\Tmp\qac\cmaFile")",
                R"("D:\My Work\a.c")", R"("D:\R&D\50%.c")", R"("D:\My Work\a.c")"})},
};

INSTANTIATE_TEST_SUITE_P(Cases, ListFileContent, ::testing::ValuesIn(listCases),
                         testing::caseName<ListCase>);

TEST_F(ListFile, LongerOldFileIsReplacedWhole) {
  const std::string path = pathOf("_qac_list.txt");
  writeBytes(path, std::string(10000, 'x'));
  writeInPlace("W\\", path);
  EXPECT_EQ(readBytes(path), crlfLines({R"(-op"W\")", R"(-cmaf "W\cmaFile")"}));
}

// An entry longer than the writer's block goes to the file whole, between
// its quotes, and the lines around it stay in order.
TEST_F(ListFile, EntryLongerThanABlock) {
  const std::string longEntry = "D:\\" + std::string(300 * 1024, 'e') + ".c";
  testing::setEntries({"D:\\a.c", longEntry, "D:\\b.c"});
  const std::string path = pathOf("_qac_list.txt");
  writeInPlace("W\\", path);
  EXPECT_EQ(readBytes(path), crlfLines({R"(-op"W\")", R"(-cmaf "W\cmaFile")", "\"D:\\a.c\"",
                                        "\"" + longEntry + "\"", "\"D:\\b.c\""}));
}

// A line longer than the writer's block goes to the file whole.
TEST_F(ListFile, FolderNameLongerThanABlock) {
  cmaFile = std::string(300 * 1024, 'n');
  testing::setEntries({"D:\\a.c"});
  const std::string path = pathOf("_qac_list.txt");
  writeInPlace("W\\", path);
  EXPECT_EQ(readBytes(path),
            crlfLines({R"(-op"W\")", "-cmaf \"W\\" + cmaFile + "\"", "\"D:\\a.c\""}));
}

TEST_F(ListFile, MissingFolderRaisesBadOpen) {
  const std::string path = pathOf("no-such-folder/_qac_list.txt");
  OutputSet set = outputSetOf({path});
  EXPECT_THROW(writeListFile(set, "W\\", path), bad_open);
}

TEST_F(ListFile, FolderOfThatNameRaisesBadOpen) {
  const std::string path = pathOf("_qac_list.txt");
  std::filesystem::create_directory(path);
  try {
    writeInPlace("W\\", path);
    FAIL() << "no error raised";
  } catch (const bad_open& error) {
    EXPECT_EQ(errorLine(error),
              "Error: Could not open file: " + path + " (a folder has this name)");
  }
}

#ifndef _WIN32
TEST_F(ListFile, FullDiskRaisesBadWriteAndKeepsTheOldFile) {
  entryQueue.assign(3, "D:\\a.c");
  const std::string path = pathOf("_qac_list.txt");
  writeBytes(path, "old");
  const int refused =
      testing::refusedWritesBeyond(0, [&] { EXPECT_THROW(writeInPlace("W\\", path), bad_write); });
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(readBytes(path), "old");
  EXPECT_TRUE(toolsOwnFiles().empty());
}

TEST_F(ListFile, WriteFailingInTheMiddleRaisesBadWriteThere) {
  // Four blocks; the disk is full from the middle of the second on. The
  // failure is seen where it happens: nothing is written after it, the new
  // file holds what was written up to the limit, and the writer leaves it
  // for the set to discard.
  entryQueue.assign(20000, "D:\\Work\\Proj\\Src\\some\\longer\\path\\file.c");
  const std::string path = pathOf("_qac_list.txt");
  const std::uint64_t limit = 300000;
  std::uintmax_t written = 0;
  const int refused = testing::refusedWritesBeyond(limit, [&] {
    OutputSet set = outputSetOf({path});
    EXPECT_THROW(replaceAsOneSet(set,
                                 [&] {
                                   try {
                                     writeListFile(set, "W\\", path);
                                   } catch (const bad_write&) {
                                     written =
                                         std::filesystem::file_size(pathOf(toolsOwnFiles().at(0)));
                                     throw;
                                   }
                                 }),
                 bad_write);
  });
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(written, limit);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(toolsOwnFiles().empty());
}
#endif

}  // namespace
}  // namespace brennholtzgate
