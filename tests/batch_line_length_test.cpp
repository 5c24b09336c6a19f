#include <gtest/gtest.h>

#include <optional>

#include "files/errors.h"
#include "generate/batch_errors.h"
#include "generate/batch_files.h"
#include "tests/batch_files_support.h"

namespace brennholtzgate {
namespace {

using testing::crlfLines;
using testing::readBytes;
using testing::writeBytes;

// Windows' command interpreter reads lines of up to 8191 characters, Wine's
// 8190; a longer one would be refused or cut when the batch file runs, after
// the files were written.
class BatchLineLength : public BatchFiles {
 protected:
  // The path checkBatchFileValues refuses for its line length, if any.
  std::optional<std::string> refusedPath() {
    try {
      checkBatchFileValues(qacBin_ + "qac", qacBin_, qacWorkingLoc + "_qac_cfg.txt",
                           qacBin_ + "Viewer", qacWorkingLoc + "_qac_list.txt");
    } catch (const bad_line_length& error) {
      return error.path();
    }
    return std::nullopt;
  }
};

TEST_F(BatchLineLength, LongestLineIsReadAndOneMoreIsRefused) {
  useLocations("D:\\Work\\Proj\\Tools\\Qac\\", "D:\\Work\\Proj\\Tmp\\qac\\");
  const std::string start = "\"" + qacBin_ + "qac\" -ppmetrics+ -pplist+ -ppfilename+ -via \"" +
                            qacWorkingLoc + "_qac_cfg.txt\" ";
  // The entry's line: the start, the path and its two quotes.
  const std::string longest = "D:\\" + std::string(8190 - start.size() - 2 - 3, 'x');
  testing::setEntries({longest});
  EXPECT_EQ(refusedPath(), std::nullopt);
  const std::string line = start + "\"" + longest + "\"";
  ASSERT_EQ(line.size(), 8190U);
  EXPECT_NE(analyse(pathOf("a.bat")).find("\r\n" + line + "\r\n"), std::string::npos);

  testing::setEntries({"D:\\a.c", longest + "y"});
  EXPECT_EQ(refusedPath(), longest + "y");
  // A "%" is written twice: the line is one longer.
  testing::setEntries({longest.substr(0, longest.size() - 1) + "%"});
  EXPECT_EQ(refusedPath(), longest.substr(0, longest.size() - 1) + "%");
}

TEST_F(BatchLineLength, WorkingFolderTooLongForItsSetLine) {
  const std::string working = "D:\\" + std::string(8180, 'w') + "\\";
  useLocations("D:\\Q\\", working);
  EXPECT_EQ(refusedPath(), working);
}

// The set line of the working folder at the longest the interpreter reads
// passes its own check (the viewer's line, which holds the folder twice, is
// refused then), and one character more is refused for the set line.
TEST_F(BatchLineLength, SetLineOfTheLongestLengthPasses) {
  const std::string prefix = "set QACOUTPATH=";
  const std::string fits = "D:\\" + std::string(8190 - prefix.size() - 4, 'w') + "\\";
  ASSERT_EQ((prefix + fits).size(), 8190U);
  useLocations("D:\\Q\\", fits);
  EXPECT_EQ(refusedPath(), fits + "_qac_list.txt");
  const std::string tooLong = "D:\\" + std::string(8190 - prefix.size() - 3, 'w') + "\\";
  useLocations("D:\\Q\\", tooLong);
  EXPECT_EQ(refusedPath(), tooLong);
}

// The viewer's line at the longest the interpreter reads passes, one
// character more is refused.
TEST_F(BatchLineLength, ViewerLineOfTheLongestLengthPasses) {
  const std::string working = "D:\\W\\";
  const auto viewerLineLength = [&](std::size_t qacFolderLength) {
    const std::string bin = "D:\\" + std::string(qacFolderLength, 'q') + "\\QAC-8.1.2-R\\bin\\";
    return ("\"" + bin + "Viewer\" QAC -via \"" + working + "_qac_cfg.txt\" -list \"" + working +
            "_qac_list.txt\"")
        .size();
  };
  const std::size_t length = 8190 - viewerLineLength(0);
  for (const std::size_t extra : {std::size_t{0}, std::size_t{1}}) {
    useLocations("D:\\" + std::string(length + extra, 'q') + "\\", working);
    ASSERT_EQ(viewerLineLength(length + extra), 8190U + extra);
    EXPECT_EQ(refusedPath(), extra == 0 ? std::nullopt : std::optional(qacBin_ + "Viewer"));
  }
}

TEST_F(BatchLineLength, ProgramFolderTooLongForTheViewerLine) {
  // Each set line fits; the viewer's line, with the folder and two paths in
  // the working folder, does not.
  const std::string qac = "D:\\" + std::string(4000, 'q') + "\\";
  const std::string working = "D:\\" + std::string(4000, 'w') + "\\";
  useLocations(qac, working);
  EXPECT_EQ(refusedPath(), qacBin_ + "Viewer");
}

}  // namespace
}  // namespace brennholtzgate
