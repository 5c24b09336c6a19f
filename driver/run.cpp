#include "driver/run.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "driver/banner.h"
#include "driver/driver_errors.h"
#include "driver/locations.h"
#include "files/errors.h"
#include "files/output_file.h"
#include "files/output_set.h"
#include "generate/batch_files.h"
#include "generate/batch_text.h"
#include "generate/list_file.h"
#include "inputs/build_config.h"
#include "inputs/project_file.h"
#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/test_points.h"
#include "state/globals.h"

namespace brennholtzgate {
namespace {

const char* const usageLines[] = {
    "Usage: Brennholtzgate.exe [project file]",
    "",
    "Writes the files for an analysis with QAC 8.1.2-R into the working folder:",
    "  _qac_list.txt                 the list file, read by the analyser's viewer",
    "  _qac_8_1_2-R_Analyse.bat      runs the analyser on every source path",
    "  _qac_8_1_2-R_View_Misra.bat   runs the viewer on the list file",
    "",
    "This program lies in <code tree>\\Tools\\Qac\\. The working folder is",
    "<code tree>\\Tmp\\qac\\, or the folder named on the \"tmp=\" line of",
    "<code tree>\\..\\Bin\\BuildConfig.txt followed by \\qac\\.",
    "",
    "Without an argument the project file is _qac_gui.prj in the working folder;",
    "otherwise it is the last argument, relative to the current folder.",
    "",
    "Exit status: 0 all three files written, or this text shown; 1 no argument",
    "and no _qac_gui.prj in the working folder, or an argument that is no correct",
    "path; 2 any other error (a project file that cannot be opened too), reported",
    "on an \"Error: \" line.",
};

bool asksForHelp(int argc, wchar_t* argv[]) {
  if (argc < 2) return false;
  const std::wstring_view last = argv[argc - 1];
  return last == L"/?" || last == L"--help";
}

void printUsage() {
  for (const char* line : usageLines) printLine(line);
}

std::string workingLocFor(const std::string& codeLoc) {
  const std::string buildConfigFile = codeLoc + "..\\Bin\\BuildConfig.txt";
  if (pathExists(buildConfigFile)) {
    return workingLocFromBuildConfig(codeLoc, readBuildConfigTmp(buildConfigFile));
  }
  return defaultWorkingLoc(codeLoc);
}

void printLocations(const std::string& codeLoc) {
  printLine("qacLoc :       " + qacLoc);
  printLine("codeLoc:       " + codeLoc);
  printLine("qacWorkingLoc: " + qacWorkingLoc);
}

// Writing the outputs would destroy the project file the entries came from
// when it is one of them, under whatever name it was given.
void refuseProjectFileAmongOutputs(const std::string& projectFile,
                                   std::initializer_list<std::string> outputs) {
  for (const std::string& output : outputs) {
    if (sameFile(projectFile, output)) throw bad_project_file(projectFile, output);
  }
}

// One run at a time writes into a working folder: two runs writing at once
// would leave files of both, each run reporting success.
void holdWorkingFolder(const std::string& listFile) {
  const std::string lockFile = qacWorkingLoc + "_qac_run.lock";
  switch (holdForThisRun(lockFile)) {
    case FolderHold::held:
      return;
    case FolderHold::busy:
      throw bad_busy_folder(lockFile);
    case FolderHold::folderMissing:
      // The error names the list file, the first file a run writes there.
      throw bad_open(listFile);
    case FolderHold::failed:
      break;
  }
  throw openFailure(lockFile);
}

// The module path in the ANSI code page, as every path we hold. A name that
// code page cannot hold would name another folder in every batch file.
std::string modulePathInAnsi() {
  const std::wstring path = executablePath();
  auto ansi = ansiFromWide(path);
  if (!ansi) throw bad_program_path(ansiForMessage(path), path, ansiCodePage());
  return std::move(*ansi);
}

}  // namespace

int runBrennholtzgate(int argc, wchar_t* argv[]) {
  // The module path, not argument 0: started by name from a prompt, argument 0
  // has no extension and the version resource would not be found.
  const std::string modulePath = modulePathInAnsi();
  printVersionBanner(modulePath);
  if (asksForHelp(argc, argv)) {
    printUsage();
    return 0;
  }

  qacLoc = qacLocFromModulePath(modulePath);
  const std::string codeLoc = codeLocFromQacLoc(qacLoc);
  qacWorkingLoc = workingLocFor(codeLoc);
  printLocations(codeLoc);

  std::string projectFile;
  if (argc > 1) {
    // Only the last argument counts.
    const std::wstring argument = argv[argc - 1];
    const auto fullPath = fullPathOf(argument);
    if (!fullPath) {
      printLineNaming("Error:  Path not correct: ", ansiForMessage(argument), argument);
      return 1;
    }
    projectFile = *fullPath;
  } else {
    projectFile = qacWorkingLoc + "_qac_gui.prj";
    if (!pathExists(projectFile)) {
      printLine("Error: QAC Project file not found: " + projectFile);
      return 1;
    }
  }
  printLine("Found Config File: " + projectFile);
  readProjectFile(projectFile);

  const std::string listFile = qacWorkingLoc + "_qac_list.txt";
  const std::string analyseBatchFile = qacWorkingLoc + "_qac_8_1_2-R_Analyse.bat";
  const std::string viewBatchFile = qacWorkingLoc + "_qac_8_1_2-R_View_Misra.bat";
  const std::string qacBin = qacLoc + "QAC-8.1.2-R\\bin\\";
  const std::string qacExe = qacBin + "qac";
  const std::string viewerExe = qacBin + "Viewer";
  const std::string viaFile = qacWorkingLoc + "_qac_cfg.txt";

  // Before the first file is opened for writing: a refused run leaves every
  // file as it was.
  refuseProjectFileAmongOutputs(projectFile, {listFile, analyseBatchFile, viewBatchFile});
  checkBatchFileValues(qacExe, qacBin, viaFile, viewerExe, listFile);

  holdWorkingFolder(listFile);
  pauseAtTestPoint(test_point::holdingTheFolder);
  removeLeftovers(qacWorkingLoc, projectFile);
  OutputSet outputs = outputSetOf({listFile, analyseBatchFile, viewBatchFile});
  replaceAsOneSet(outputs, [&] {
    writeListFile(outputs, qacWorkingLoc, listFile);
    writeAnalyseBatch(outputs, analyseBatchFile, qacExe, qacBin, viaFile);
    writeViewBatch(outputs, viewBatchFile, viewerExe, qacBin, listFile, viaFile);
  });

  printLine("Please change folder to: " + qacWorkingLoc + " and execute the batch files");
  return 0;
}

}  // namespace brennholtzgate
