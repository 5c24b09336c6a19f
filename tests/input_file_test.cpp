#include "files/input_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace brennholtzgate {
namespace {

using testing::writeBytes;

// Lines of every length from empty to longer than a read block, CR LF and
// lone line feeds, a CR that is text: a file of several blocks, whose line
// ends fall on both sides of every block boundary.
std::string linesAcrossBlocks() {
  std::string text;
  for (std::size_t length = 0; text.size() < std::size_t{900} * 1024;
       length = (length * 7 + 13) % 997) {
    text.append(length, 'a' + static_cast<char>(length % 26));
    text += length % 3 == 0 ? "\r\n" : length % 3 == 1 ? "\n" : "\r";
  }
  text.append(std::size_t{300} * 1024, 'L');  // a line longer than a block
  text += "\r\n";
  text += "D:\\last line without a line feed\r";
  return text;
}

class InputFileBlocks : public testing::TempFolderTest {
 protected:
  // The pieces readInputFile hands on, as views, which must stay valid.
  std::vector<std::string_view> piecesOf(const std::string& path,
                                         const std::function<void()>& afterFirstPiece = {}) {
    std::vector<std::string_view> pieces;
    const bool read = readInputFile(path, storage_,
                                    [&](std::string_view piece, const char* /*notConvertedFrom*/) {
                                      pieces.push_back(piece);
                                      if (pieces.size() == 1 && afterFirstPiece) afterFirstPiece();
                                    });
    EXPECT_TRUE(read);
    return pieces;
  }

  InputStorage storage_;
};

std::string joined(const std::vector<std::string_view>& pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text.append(piece);
  return text;
}

// No line is split between pieces: the line rule gives the same lines as on
// the whole text, and the pieces, read after the last one came, are still
// the file's bytes in order.
TEST_F(InputFileBlocks, PiecesAreWholeLinesAndTheWholeFile) {
  const std::string text = linesAcrossBlocks();
  writeBytes(pathOf("big.prj"), text);
  const std::vector<std::string_view> pieces = piecesOf(pathOf("big.prj"));
  ASSERT_GT(pieces.size(), 2U) << "the file must take several read blocks";
  EXPECT_EQ(joined(pieces), text);
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    ASSERT_FALSE(pieces[i].empty());
    EXPECT_EQ(pieces[i].back(), '\n') << "piece " << i << " ends inside a line";
  }
  EXPECT_EQ(pieces.back().back(), '\r');
}

// A file that grows while it is read: what was handed on stays where it is
// and unchanged, the rest, growth included, follows in order.
TEST_F(InputFileBlocks, FileGrowingWhileReadIsReadWhole) {
  const std::string path = pathOf("growing.prj");
  const std::string start = linesAcrossBlocks() + "\n";
  const std::string growth = std::string(std::size_t{64} * 1024, 'g') + "\nD:\\grown.c\n";
  writeBytes(path, start);
  const std::vector<std::string_view> pieces =
      piecesOf(path, [&] { std::ofstream(path, std::ios::binary | std::ios::app) << growth; });
  EXPECT_EQ(joined(pieces), start + growth);
  EXPECT_EQ(storage_.size(), 2U) << "the growth needs a second block";
}

// A byte order mark: nothing is handed on before the whole file converted.
TEST_F(InputFileBlocks, MarkedFileIsOnePieceAfterConversion) {
  const std::string lines = linesAcrossBlocks();
  writeBytes(pathOf("utf8.prj"), "\xEF\xBB\xBF" + lines);
  const std::vector<std::string_view> pieces = piecesOf(pathOf("utf8.prj"));
  ASSERT_EQ(pieces.size(), 1U);
  EXPECT_EQ(pieces.front(), lines);
}

// The first end-of-text mark (Ctrl-Z) ends the file wherever it stands, as
// text mode reads it; in a marked file the character U+001A, and in UTF-16
// also a lone byte after the last whole character. A byte 0x1A inside
// another UTF-16 character is no mark.
TEST_F(InputFileBlocks, EndOfTextMarkEndsTheFile) {
  const struct {
    std::string content;
    std::string text;
  } cases[] = {
      {"a\r\nb\x1A", "a\r\nb"},
      {"a\r\n\x1A", "a\r\n"},
      {"\x1A", ""},
      {"a\x1A\x1A", "a"},
      {"a\x1A\r\n", "a"},
      {"a\r\nb\x1A\r\nc\r\n", "a\r\nb"},
      {"\xEF\xBB\xBF"
       "a\x1A",
       "a"},
      {"\xEF\xBB\xBF"
       "a\r\n\x1A"
       "b\r\n",
       "a\r\n"},
      {"\xEF\xBB\xBF"
       "a\x1A"
       "b\x1A",
       "a"},
      {std::string("\xFF\xFE"
                   "a\0\x1A",
                   5),
       "a"},
      {std::string("\xFE\xFF\0a\0\x1A", 6), "a"},
      {std::string("\xFF\xFE"
                   "a\0\x1A\0b\0",
                   8),
       "a"},
      {std::string("\xFE\xFF\0a\0\n\0\x1A\0b", 10), "a\n"},
      {std::string("\xFF\xFE"
                   "a\0\x1A\0b\0\x1A\0",
                   10),
       "a"},
      {std::string("\xFF\xFE"
                   "a\0\x1A\x01"
                   "b\0",
                   8),
       "a?b"},
      {std::string(std::size_t{300} * 1024, 'x') + "\x1A",
       std::string(std::size_t{300} * 1024, 'x')},
      {std::string(std::size_t{300} * 1024, 'x') + "\x1A" +
           std::string(std::size_t{300} * 1024, 'y'),
       std::string(std::size_t{300} * 1024, 'x')},
  };
  for (const auto& c : cases) {
    writeBytes(pathOf("marked.prj"), c.content);
    EXPECT_EQ(joined(piecesOf(pathOf("marked.prj"))), c.text) << c.content.substr(0, 20);
  }
}

TEST_F(InputFileBlocks, EmptyFileHandsOnNothing) {
  writeBytes(pathOf("empty.prj"), "");
  EXPECT_TRUE(piecesOf(pathOf("empty.prj")).empty());
}

}  // namespace
}  // namespace brennholtzgate
