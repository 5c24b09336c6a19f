#pragma once

// What the tests of whole runs and their batch files share: a code tree with
// the analyser's stand-ins, and the code pages of paths beyond ASCII.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace brennholtzgate::e2e {

inline const std::string analyseName = "_qac_8_1_2-R_Analyse.bat";
inline const std::string viewName = "_qac_8_1_2-R_View_Misra.bat";

class Batch : public CodeTreeTest {
 protected:
  std::string qacBin() const { return qacLoc_ + "QAC-8.1.2-R\\bin\\"; }

  // The project file of the sample tree, with the given source paths.
  void writeProject(const std::vector<std::string>& paths) {
    std::string text = "[Project]\r\n";
    for (const std::string& path : paths) text += path + "\r\n";
    writeBytes(workingLoc_ + "_qac_gui.prj", text);
  }

  // Puts the stand-ins where the batch files look for the analyser.
  void installStandIns() {
    makeFolders(qacBin());
    copyFile(builtProgram("qac.exe"), wide(qacBin() + "qac.exe"));
    copyFile(builtProgram("Viewer.exe"), wide(qacBin() + "Viewer.exe"));
  }

  // What a stand-in prints when the batch file of this tree calls it.
  std::string standInCall(const std::string& program,
                          const std::vector<std::string>& arguments) const {
    std::string call = program;
    for (const std::string& argument : arguments) call += "|" + argument;
    return crlfLines({call, "QACBIN=" + qacBin(), "QACOUTPATH=" + workingLoc_,
                      "QACTEMP=" + workingLoc_, "QACPATH=" + qacLoc_ + "QAC-8.1.2-R\\",
                      "QACHELPFILES=" + qacLoc_ + "QAC-8.1.2-R\\help\\",
                      "PATH begins with QACBIN: yes"});
  }

  // Runs a generated batch file as the user would: from the working folder,
  // with an argument so that it does not wait for a key.
  // Under Wine, a program started while other test programs run side by side
  // now and then fails to start, and the interpreter ends with 9009 ("not
  // recognized"): such a run is tried once more, and a batch file that is
  // wrong fails both times.
  RunResult runBatch(const std::string& name) {
    const std::string arguments = interpreterOptions_ + "/c " + name + " x";
    RunResult run = runInterpreter(arguments, workingLoc_);
    if (run.status == 9009 && runsUnderWine()) {
      std::fprintf(stderr, "%s ended with 9009 under Wine; running it once more\n", name.c_str());
      run = runInterpreter(arguments, workingLoc_);
    }
    return run;
  }

  // Options of the command interpreter before "/c" ("/V:ON "), for runBatch.
  std::string interpreterOptions_;

  // Both batch files, run by the interpreter, call the stand-ins with exactly
  // the arguments and environment of this tree.
  // `projectBytes`, when given, is the project file instead of the sources'
  // lines.
  void checkBatchFilesRun(const std::vector<std::string>& sources,
                          const std::string& projectBytes = "") {
    installStandIns();
    if (projectBytes.empty()) {
      writeProject(sources);
    } else {
      writeBytes(workingLoc_ + "_qac_gui.prj", projectBytes);
    }
    const RunResult tool = runTool();
    ASSERT_EQ(tool.status, 0) << tool.output;

    std::string expected;
    const std::string total = std::to_string(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
      expected += echoedByInterpreter(std::to_string(i + 1) + "/" + total + " : \"" + sources[i] +
                                      "\"\r\n");
      expected += standInCall("qac.exe", {"-ppmetrics+", "-pplist+", "-ppfilename+", "-via",
                                          workingLoc_ + "_qac_cfg.txt", sources[i]});
    }
    expected += "\"Finished!\"\r\n";
    const RunResult analyse = runBatch(analyseName);
    EXPECT_EQ(analyse.output, expected);
    EXPECT_EQ(analyse.status, 0);

    const RunResult view = runBatch(viewName);
    EXPECT_EQ(
        view.output,
        "executing program.\r\n" +
            standInCall("Viewer.exe", {"QAC", "-via", workingLoc_ + "_qac_cfg.txt", "-list",
                                       workingLoc_ + "_qac_list.txt"}) +
            echoedByInterpreter("\"The file will be generated in: " + workingLoc_ + "\"\r\n"));
    EXPECT_EQ(view.status, 0);
  }
};

// Paths beyond ASCII. The tool holds them in the ANSI code page (1252 here);
// the interpreter reads batch files in the OEM one: 437 under Wine's default
// locale, 850 when CTest runs these tests again with LC_ALL=de_DE.UTF-8.
class CodePages : public Batch {
 protected:
  void SetUp() override {
    if (!westernCodePages()) {
      GTEST_SKIP() << "written for ANSI 1252 with OEM 437 or 850, not " << GetACP() << "/"
                   << GetOEMCP();
    }
    Batch::SetUp();
  }

  // The run fails on `path` before anything is written: old files stay.
  void checkRefused(const std::string& path) {
    const std::vector<std::string> outputs = {"_qac_list.txt", analyseName, viewName};
    for (const std::string& name : outputs) writeBytes(workingLoc_ + name, "old " + name);
    const RunResult run = runTool();
    EXPECT_EQ(run.status, 2);
    const std::string tail = crlfLines(
        {"Found Config File: " + workingLoc_ + "_qac_gui.prj",
         "Error: Path cannot be written for the command interpreter (a character of ANSI code "
         "page 1252 is missing from OEM code page " +
             std::to_string(GetOEMCP()) + "): " + path});
    ASSERT_GE(run.output.size(), tail.size()) << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail) << run.output;
    for (const std::string& name : outputs) {
      EXPECT_EQ(readBytes(workingLoc_ + name), "old " + name);
    }
  }
};

}  // namespace brennholtzgate::e2e
