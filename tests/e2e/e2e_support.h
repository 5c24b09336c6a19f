#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace brennholtzgate::e2e {

using testing::crlfLines;
using testing::readBytes;
using testing::writeBytes;

// What a program printed on standard output, and its exit status.
struct RunResult {
  int status = -1;
  std::string output;
};

// Starts `commandLine` in `currentFolder` and waits for it. Standard output
// and standard error are both captured, so that anything on standard error
// shows in a comparison with the expected console.
RunResult runCommand(const std::string& commandLine, const std::string& currentFolder);

// The same with wide texts, for names the ANSI code page cannot hold.
RunResult runCommand(const std::wstring& commandLine, const std::wstring& currentFolder);

// Starts `commandLine` in `currentFolder`, its output going nowhere, and
// returns the process's handle (a HANDLE) without waiting for it.
void* startInBackground(const std::string& commandLine, const std::string& currentFolder);

// Starts `commandLine` in `currentFolder` with `console` (a HANDLE to a
// console screen) as its standard input, output and error, waits for it and
// returns its exit status; -1 when it could not be started.
long exitStatusOnConsole(const std::wstring& commandLine, const std::wstring& currentFolder,
                         void* console);

// Starts the command interpreter with `arguments` ("/c name x") as a user's
// batch run starts: with a console of its own, which reads batch files and
// writes in the OEM code page whatever console the tests run in (a hosted CI
// runner's is UTF-8), and with a small environment of what Windows needs, so
// that "set PATH=%QACBIN%;%PATH%" stays far below the interpreter's line
// limit whatever PATH the tests inherit. Its output still comes through our
// pipe.
RunResult runInterpreter(const std::string& arguments, const std::string& currentFolder);

// `text` with every `placeholder` replaced by `value`.
std::string replaced(std::string text, const std::string& placeholder, const std::string& value);

// `ansi` in UTF-16, from the ANSI code page.
std::wstring wide(const std::string& ansi);

// A program built beside the test program (the tool, the stand-ins), named
// in UTF-16 (`fileName` is ASCII): the build may lie in a folder whose name
// the ANSI code page lacks.
std::wstring builtProgram(const std::string& fileName);

bool exists(const std::string& path);
void makeFolders(const std::string& path);
void makeFolders(const std::wstring& path);
void copyFile(const std::string& from, const std::string& to);
void copyFile(const std::wstring& from, const std::wstring& to);

// Every file below `folder` and its bytes, to show that a run changed nothing.
std::map<std::wstring, std::string> filesBelow(const std::wstring& folder);

// Whether the system has the code pages the non-ASCII cases are written for:
// ANSI 1252 with OEM 437 (Wine's default locale) or 850 (its German one).
bool westernCodePages();

// Whether the tests run under Wine rather than on Windows.
bool runsUnderWine();

// What the command interpreter started by runInterpreter writes into our
// pipe when it echoes the ANSI `ansiText`: the text in its console's output
// code page, which for a console of its own is the OEM one.
std::string echoedByInterpreter(const std::string& ansiText);

// The lines a console screen shows, from its rows as read back, each
// `width` cells wide: a line longer than a row goes on in the next one, so a
// row whose last cell is not blank is joined with the row after it. Blanks
// at the end of a line and empty lines are dropped.
std::vector<std::wstring> screenLines(const std::vector<std::wstring>& rows, std::size_t width);

// Checks that `output` begins with the two banner lines and returns the rest.
std::string withoutBanner(const std::string& output);

// A fresh folder per test, with the code tree <base>Work\Proj\ prepared so
// that the tool lies in its Tools\Qac\ folder.
class CodeTreeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Lays the code tree <root>Work\Proj\ with the tool in its Tools\Qac\ and
  // an empty working folder, and points the members at it.
  void layTree(const std::string& root);

  // Puts the test build of the exe in the tree in place of the exe that
  // ships: the same program, with test points (platform/test_points.h) that
  // pause it where the environment says.
  void useTestPointBuild();

  // Runs the tool of the tree with `arguments` appended to its command line;
  // the output is what follows the banner, which is checked.
  RunResult runTool(const std::string& arguments = "", const std::string& currentFolder = "");

  // What a run makes of a line of the project file: a source entry, free
  // text, or a line refused as text not valid in the ANSI code page.
  enum class LineTaken { asEntry, asFreeText, refused };
  struct LineCase {
    std::string line;
    LineTaken taken;
  };
  // Runs the tool on a project file of "D:\a.c", each case's line and
  // "D:\b.c", and checks the list file, or, for a refused line, the error
  // that names line 2 and that nothing was written.
  void expectLinesTaken(const std::vector<LineCase>& cases);

  // Runs the tool with an argument whose full path has `limit` ANSI bytes,
  // and one of `limit` + 1, each built of the ANSI character `character`
  // (two or more bytes) and ASCII, and fewer than 260 UTF-16 characters. The
  // limit is the one the ANSI call had: 259 bytes are a path, 260 are not.
  void expectArgumentLimitInAnsiBytes(const std::string& character);

  std::string base_;        // the test's folder, ends in a backslash
  std::string codeLoc_;     // <base>Work\Proj\ .
  std::string qacLoc_;      // <codeLoc>Tools\Qac\ .
  std::string workingLoc_;  // <codeLoc>Tmp\qac\ .
  std::string exe_;         // <qacLoc>Brennholtzgate.exe
};

}  // namespace brennholtzgate::e2e
