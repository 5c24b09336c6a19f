#include "files/output_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/output_set.h"
#include "tests/test_support.h"

namespace brennholtzgate {
namespace {

class OutputFile : public testing::TempFolderTest {};

// Lines around the size of a block, each after a short line that leaves the
// block partly filled: a line that fits a block is collected in it, a longer
// one goes straight to the stream, and no line is written past the block's
// end (which AddressSanitizer reports in the native build).
TEST_F(OutputFile, LinesAroundTheBlockSizeArriveWhole) {
  std::vector<std::string> lines;
  for (const std::size_t withLineEnd :
       {outputBlockSize - 1, outputBlockSize, outputBlockSize + 1, outputBlockSize + 2}) {
    lines.emplace_back("short");
    lines.emplace_back(withLineEnd - 2, static_cast<char>('a' + lines.size() % 26));
  }
  lines.emplace_back("last");
  const std::string path = pathOf("_qac_list.txt");
  OutputSet set = outputSetOf({path});
  replaceAsOneSet(set, [&] {
    std::ofstream out;
    OutputBuffer buffer;
    openOutput(set, out, buffer, path);
    for (const std::string& line : lines) writeLine(out, buffer, {line});
    closeOutput(out, buffer, path);
  });
  EXPECT_TRUE(testing::sameBytes(testing::readBytes(path), testing::crlfLines(lines)));
}

}  // namespace
}  // namespace brennholtzgate
