// The real exe in a code page of two-byte characters (932, Japanese, under
// Wine's Japanese locale), where the second byte of a character in the
// tool's name or folders can be a backslash.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/e2e/e2e_support.h"

namespace brennholtzgate::e2e {
namespace {

class MultiByteCodePage : public CodeTreeTest {
 protected:
  void SetUp() override {
    if (GetACP() != 932) GTEST_SKIP() << "written for ANSI 932, not " << GetACP();
    CodeTreeTest::SetUp();
  }
  std::string locationLines() const {
    return crlfLines({"qacLoc :       " + qacLoc_, "codeLoc:       " + codeLoc_,
                      "qacWorkingLoc: " + workingLoc_});
  }
  void expectSampleRun(const RunResult& run) const {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.substr(0, locationLines().size()), locationLines());
    EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"),
              crlfLines({"-op\"" + workingLoc_ + "\"", "-cmaf \"" + workingLoc_ + "cmaFile\"",
                         "\"D:\\a.c\""}));
    const std::string analyse = readBytes(workingLoc_ + "_qac_8_1_2-R_Analyse.bat");
    const std::string qacBinLine = "set QACBIN=" + qacLoc_ + "QAC-8.1.2-R\\bin\\\r\n";
    EXPECT_NE(analyse.find(qacBinLine), std::string::npos) << analyse;
  }
};

// A renamed exe whose name begins with katakana "so" (83 5C).
TEST_F(MultiByteCodePage, RenamedExeKeepsItsFolder) {
  writeBytes(workingLoc_ + "_qac_gui.prj", "D:\\a.c\r\n");
  const std::wstring renamed = wide(qacLoc_) + L"\u30bd\u30fc\u30b9\u89e3\u6790.exe";
  ASSERT_TRUE(MoveFileW(wide(exe_).c_str(), renamed.c_str()));
  RunResult run = runCommand(L"\"" + renamed + L"\"", wide(base_));
  run.output = withoutBanner(run.output);
  expectSampleRun(run);
}

// A folder that begins with the kanji "table" (95 5C) right before "Tools":
// byte for byte it holds "\Tools", as characters it does not.
TEST_F(MultiByteCodePage, FolderWhoseSecondByteMakesToolsIsNoToolsFolder) {
  layTree(base_ + "\x95\x5CTools\\");
  writeBytes(workingLoc_ + "_qac_gui.prj", "D:\\a.c\r\n");
  expectSampleRun(runTool());
}

// The argument's full path is held to 259 ANSI bytes, as the ANSI call held
// it: in two-byte characters one that fits in 260 UTF-16 characters can pass
// that, and is "not correct" as users know it.
TEST_F(MultiByteCodePage, ArgumentOfMoreThan259AnsiBytesIsNotCorrect) {
  expectArgumentLimitInAnsiBytes("\x95\x5C");  // "table", 95 5C
}

// "The second character" is a character: a lead byte followed by a byte that
// makes no character with it stands alone, so the ":" or "\" after it is
// seen, and the line, no text of the code page, is refused with its line.
TEST_F(MultiByteCodePage, LeadByteWithoutItsSecondByteIsACharacterOfItsOwn) {
  expectLinesTaken({
      {"\x81:\\x.c", LineTaken::refused},
      {"\x81:x.c", LineTaken::refused},
      {"\x83\\x.c", LineTaken::asFreeText},   // "so" (83 5C), no backslash
      {"\x83\x5C\\x.c", LineTaken::asEntry},  // "so" and a backslash
      {"\x83\x5C:x.c", LineTaken::asEntry},
      {"\x81\x7F\\x.c", LineTaken::asFreeText},  // 81 alone, then 7F
      {"\x81", LineTaken::asFreeText},
      {"x\x81", LineTaken::asFreeText},
  });
}

}  // namespace
}  // namespace brennholtzgate::e2e
