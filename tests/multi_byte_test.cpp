// In a code page of two-byte characters (932, Japanese, here) the second
// byte of a character can be a backslash or another ASCII sign: paths are
// split and searched by characters. These run under Wine's Japanese locale;
// in a single-byte code page the same bytes are two characters each.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "driver/locations.h"
#include "generate/batch_text.h"
#include "inputs/project_file.h"
#include "platform/code_pages.h"
#include "state/globals.h"
#include "tests/test_support.h"

namespace brennholtzgate {
namespace {

// Katakana "so" and the kanji "table", each with a backslash as second byte;
// the full-width hyphen, with a "|" as second byte.
const std::string so = "\x83\x5C";
const std::string table = "\x95\x5C";
const std::string fullWidthHyphen = "\x81\x7C";

void skipUnlessJapanese() {
#ifdef _WIN32
  if (GetACP() != 932) GTEST_SKIP() << "written for ANSI 932, not " << GetACP();
#else
  GTEST_SKIP() << "the native build has one-byte characters only";
#endif
}

class MultiByteCodePage : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    skipUnlessJapanese();
    TempFolderTest::SetUp();
  }
};

TEST_F(MultiByteCodePage, ProgramFolderEndsAtTheLastBackslashCharacter) {
  EXPECT_EQ(qacLocFromModulePath("D:\\Work\\Proj\\Tools\\Qac\\" + so + "-X.exe"),
            "D:\\Work\\Proj\\Tools\\Qac\\");
  EXPECT_EQ(qacLocFromModulePath("D:\\" + so + "\\Tools\\Qac\\Brennholtzgate.exe"),
            "D:\\" + so + "\\Tools\\Qac\\");
}

TEST_F(MultiByteCodePage, ToolsIsFoundOnlyAsCharacters) {
  EXPECT_EQ(codeLocFromQacLoc("D:\\Work\\" + table + "Tools\\Proj\\Tools\\Qac\\"),
            "D:\\Work\\" + table + "Tools\\Proj\\");
  EXPECT_EQ(codeLocFromQacLoc("D:\\Work\\" + table + "Tools\\Qac\\"),
            "D:\\Work\\" + table + "Tools\\Qac\\\\");
}

TEST_F(MultiByteCodePage, SourceLineRuleLooksAtTheSecondCharacter) {
  const std::string path = pathOf("_qac_gui.prj");
  testing::writeBytes(
      path, table + "abc\n" + table + ":x.c\n" + table + "\\y.c\nD:\\" + so + ".c\n" + so + "\n");
  readProjectFile(path);
  EXPECT_EQ(testing::entries(),
            (std::vector<std::string>{table + ":x.c", table + "\\y.c", "D:\\" + so + ".c"}));
}

TEST_F(MultiByteCodePage, SecondByteIsNoCommandSign) {
  EXPECT_EQ(setCommand("QACBIN", "D:\\a" + fullWidthHyphen + "\\"),
            "set QACBIN=D:\\a" + fullWidthHyphen + "\\");
  EXPECT_EQ(setCommand("QACBIN", "D:\\a" + fullWidthHyphen + "|\\"),
            "set \"QACBIN=D:\\a" + fullWidthHyphen + "|\\\"");
}

}  // namespace
}  // namespace brennholtzgate
