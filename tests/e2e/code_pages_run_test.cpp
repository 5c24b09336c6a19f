// Paths beyond ASCII through a whole run and the command interpreter.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/e2e/batch_run_support.h"

namespace brennholtzgate::e2e {
namespace {

TEST_F(CodePages, UmlautsInFolderAndEntries) {
  // \xE4 is a-umlaut and \xFC u-umlaut in 1252; both OEM code pages have them
  // at 0x84 and 0x81.
  layTree(base_ + "W\xE4rk M\xFCller\\");
  const std::vector<std::string> sources = {codeLoc_ + "Src\\\xC4nderung.c",
                                            codeLoc_ + "Src\\Gru\xDF 1.c",
                                            codeLoc_ + "Src\\caf\xE9 100%.c"};
  checkBatchFilesRun(sources);

  EXPECT_EQ(
      readBytes(workingLoc_ + "_qac_list.txt"),
      crlfLines({"-op\"" + workingLoc_ + "\"", "-cmaf \"" + workingLoc_ + "cmaFile\"",
                 "\"" + sources[0] + "\"", "\"" + sources[1] + "\"", "\"" + sources[2] + "\""}));
  const std::string analyse = readBytes(workingLoc_ + analyseName);
  EXPECT_NE(analyse.find("W\x84rk M\x81ller\\Work\\Proj\\Src\\\x8Enderung.c\""), std::string::npos);
  EXPECT_NE(analyse.find("\\Gru\xE1 1.c\""), std::string::npos);
  EXPECT_NE(analyse.find("\\caf\x82 100%%.c\""), std::string::npos);
  EXPECT_EQ(analyse.find_first_of("\xE4\xFC\xC4\xDF\xE9"), std::string::npos);
  EXPECT_EQ(readBytes(workingLoc_ + viewName).find_first_of("\xE4\xFC"), std::string::npos);
}

TEST_F(CodePages, LettersThatOnlyCodePage850Has) {
  // O-stroke (\xD8) and o-tilde (\xF5): 850 has them, 437 has neither.
  layTree(base_ + "\xD8resund\\");
  const std::string source = codeLoc_ + "Src\\S\xF5o Paulo.c";
  if (GetOEMCP() == 437) {
    writeProject({source});
    checkRefused(qacLoc_);
    return;
  }
  checkBatchFilesRun({source});
  EXPECT_NE(
      readBytes(workingLoc_ + analyseName).find("\\\x9Dresund\\Work\\Proj\\Src\\S\xE4o Paulo.c\""),
      std::string::npos);
}

TEST_F(CodePages, EuroSignInAnEntryIsRefused) {
  // \x80 is the euro sign in 1252; neither 437 nor 850 has it.
  const std::string source = codeLoc_ + "Src\\Preis 5\x80.c";
  writeProject({codeLoc_ + "Src\\main.c", source});
  checkRefused(source);
}

TEST_F(CodePages, EuroSignInTheTreeFolderIsRefused) {
  layTree(base_ + "Kosten \x80\\");
  writeProject({"D:\\a.c"});
  checkRefused(qacLoc_);
}

}  // namespace
}  // namespace brennholtzgate::e2e
