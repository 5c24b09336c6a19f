// The real exe on a Windows whose ANSI and OEM code pages are UTF-8 (65001,
// "Use Unicode UTF-8 for worldwide language support"; under Wine a locale
// without an ANSI code page of its own): paths are UTF-8 text, characters
// are up to four bytes long, and a byte that begins none is not text.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/e2e/batch_run_support.h"

namespace brennholtzgate::e2e {
namespace {

class Utf8CodePage : public Batch {
 protected:
  void SetUp() override {
    if (GetACP() != CP_UTF8 || GetOEMCP() != CP_UTF8) {
      GTEST_SKIP() << "written for ANSI and OEM 65001, not " << GetACP() << "/" << GetOEMCP();
    }
    Batch::SetUp();
  }
  std::string project() const { return workingLoc_ + "_qac_gui.prj"; }
};

// A tree, entries and a FolderName= beyond the Basic Multilingual Plane (four
// bytes a character): both batch files hand the stand-ins every path exactly.
TEST_F(Utf8CodePage, WholeRunBeyondTheBasicPlane) {
  layTree(base_ +
          "Tr\xF0\x9F\x98\x80"
          "e\\");
  const std::string clef = "\xF0\x9D\x84\x9E";
  checkBatchFilesRun({codeLoc_ + "Src\\" + clef + ".c",
                      "D:\\Pr\xC3\xBC"
                      "f\\" +
                          clef + clef + ".c"});
  writeBytes(project(),
             "FolderName=Pr\xC3\xBC"
             "f" +
                 clef + "\r\nD:\\a.c\r\n");
  ASSERT_EQ(runTool().status, 0);
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"), crlfLines({"-op\"" + workingLoc_ + "\"",
                                                                 "-cmaf \"" + workingLoc_ +
                                                                     "Pr\xC3\xBC"
                                                                     "f" +
                                                                     clef + "\"",
                                                                 "\"D:\\a.c\""}));
}

// "The second character" is a character: a line that begins with a
// two-byte letter and a backslash is a path, as on every other Windows.
TEST_F(Utf8CodePage, SecondCharacterIsACharacterNotAByte) {
  writeBytes(project(), "\xC3\xA4\\rel.c\r\n\xF0\x9F\x98\x80:x.c\r\nab\xC3\xA4\r\n");
  ASSERT_EQ(runTool().status, 0);
  EXPECT_EQ(readBytes(workingLoc_ + "_qac_list.txt"),
            crlfLines({"-op\"" + workingLoc_ + "\"", "-cmaf \"" + workingLoc_ + "cmaFile\"",
                       "\"\xC3\xA4\\rel.c\"", "\"\xF0\x9F\x98\x80:x.c\""}));
}

// An old file of the team's in a single-byte code page, without a byte order
// mark: its bytes are no UTF-8, and would name another file. The run stops
// at the line, for each value the tool uses, before anything is written.
TEST_F(Utf8CodePage, TextNotValidInTheCodePageIsRefusedWithItsLine) {
  const struct {
    const char* name;
    std::string project;
    std::string buildConfig;  // empty: none
    std::string error;        // %P the project file, %C BuildConfig.txt
  } cases[] = {
      {"entry", "D:\\a.c\r\nD:\\Src\\\xE4.c\r\n", "",
       "Error: Character not valid in ANSI code page 65001 on line 2 of file: %P"},
      {"folder name",
       "FolderName=Pr\xFC"
       "f\r\nD:\\a.c\r\n",
       "", "Error: Character not valid in ANSI code page 65001 on line 1 of file: %P"},
      {"tmp= value", "D:\\a.c\r\n",
       "x=1\r\ntmp=E:\\B\xFC"
       "ro\r\n",
       "Error: Character not valid in ANSI code page 65001 on line 2 of file: %C"},
  };
  const std::string buildConfig = codeLoc_ + "..\\Bin\\BuildConfig.txt";
  makeFolders(codeLoc_ + "..\\Bin");
  for (const auto& c : cases) {
    writeBytes(project(), c.project);
    DeleteFileA(buildConfig.c_str());
    if (!c.buildConfig.empty()) writeBytes(buildConfig, c.buildConfig);
    const auto before = filesBelow(wide(base_));
    const RunResult run = runTool();
    EXPECT_EQ(run.status, 2) << c.name;
    const std::string error = replaced(replaced(c.error, "%P", project()), "%C", buildConfig);
    EXPECT_EQ(run.output.substr(run.output.rfind("Error: ")), error + "\r\n") << c.name;
    EXPECT_EQ(filesBelow(wide(base_)), before) << c.name;
  }
}

// A character is a whole well-formed sequence; any other byte is one of its
// own, so that the ":" or "\" after it is the second character. Such a line,
// from an old single-byte file, is a path that is no UTF-8: refused with its
// line, never silently no entry.
TEST_F(Utf8CodePage, ByteThatBeginsNoCharacterIsACharacterOfItsOwn) {
  expectLinesTaken({
      // Lead bytes of two, three and four bytes ("\xC4" is "Ä" in 1252).
      {"\xC4\\x.c", LineTaken::refused},
      {"\xC4:x.c", LineTaken::refused},
      {"\xE4:\\x.c", LineTaken::refused},
      {"\xF0:x.c", LineTaken::refused},
      // Bytes that begin no character at all.
      {"\x80\\x.c", LineTaken::refused},
      {"\xC0:x.c", LineTaken::refused},
      {"\xC1\\x.c", LineTaken::refused},
      {"\xF5:x.c", LineTaken::refused},
      {"\xFF:x.c", LineTaken::refused},
      // Whole characters, and the line is a path.
      {"\xC3\xA4\\x.c", LineTaken::asEntry},
      {"\xE4\xB8\xAD:x.c", LineTaken::asEntry},
      {"\xF0\x9F\x98\x80\\x.c", LineTaken::asEntry},
      // A lead byte whose continuation is wrong, an overlong form, a
      // surrogate: the second character is the byte after the lead.
      {"\xC4\xC4\\x.c", LineTaken::asFreeText},
      {"\xE0\x80\\x.c", LineTaken::asFreeText},
      {"\xED\xA0:x.c", LineTaken::asFreeText},
      // A lead byte at the end of a line takes nothing of the next one.
      {"\xC4", LineTaken::asFreeText},
      {"x\xE4", LineTaken::asFreeText},
  });
}

// The argument's full path is held to 259 ANSI bytes, here UTF-8 bytes.
TEST_F(Utf8CodePage, ArgumentOfMoreThan259AnsiBytesIsNotCorrect) {
  expectArgumentLimitInAnsiBytes("\xE4\xB8\xAD");
}

}  // namespace
}  // namespace brennholtzgate::e2e
