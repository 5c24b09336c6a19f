// What the README shows a user is what the exe does: its example session,
// line for line, and each row of its exit-status table.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/readme_text.h"

namespace brennholtzgate::e2e {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines of the first code block of `part` that starts with a prompt line
// ("C:\>..."), without the prompt.
std::vector<std::string> sessionLines(const std::string& part) {
  std::vector<std::string> session;
  bool inBlock = false;
  for (const std::string& line : linesOf(part)) {
    if (line == "```") {
      if (inBlock && !session.empty()) return session;
      inBlock = !inBlock;
      continue;
    }
    if (!inBlock) continue;
    if (session.empty() && line.rfind("C:\\>", 0) != 0) continue;
    session.push_back(line);
  }
  return {};
}

// The text between backquotes in a table cell; empty when there is none.
std::string backquoted(const std::string& cell) {
  const std::size_t start = cell.find('`');
  const std::size_t end = cell.find('`', start + 1);
  if (start == std::string::npos || end == std::string::npos) return std::string();
  return cell.substr(start + 1, end - start - 1);
}

struct ExitRow {
  int status = -1;
  std::string meaning;
  std::string lastLine;  // the first quoted text of the last column
};

std::vector<ExitRow> exitRows(const std::string& part) {
  std::vector<ExitRow> rows;
  for (const std::string& line : linesOf(part)) {
    if (line.size() < 4 || line[0] != '|' || line[2] < '0' || line[2] > '9') continue;
    std::vector<std::string> cells;
    std::size_t start = 1;
    for (std::size_t bar = line.find(" | ", start); bar != std::string::npos;
         bar = line.find(" | ", start)) {
      cells.push_back(line.substr(start, bar - start));
      start = bar + 3;
    }
    cells.push_back(line.substr(start, line.rfind(" |") - start));
    if (cells.size() != 3) continue;
    ExitRow row;
    row.status = std::stoi(cells[0]);
    row.meaning = cells[1];
    row.lastLine = backquoted(cells[2]);
    rows.push_back(row);
  }
  return rows;
}

class Readme : public CodeTreeTest {
 protected:
  std::string project() const { return workingLoc_ + "_qac_gui.prj"; }
  void writeSessionProject() {
    writeBytes(project(), "D:\\Work\\Proj\\Src\\main.c\r\nD:\\Work\\Proj\\Src\\util.c\r\n");
  }
};

// The session of "Quick start", with the README's tree D:\Work\Proj\ standing
// for the test's, and the build date of the banner left open.
TEST_F(Readme, QuickStartSessionIsWhatTheExePrints) {
  writeSessionProject();
  const std::vector<std::string> session = sessionLines(readmeQuickStart);
  ASSERT_GE(session.size(), 3U) << "no session in the README's Quick start";
  const RunResult run = runCommand("\"" + exe_ + "\"", base_);
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> printed = linesOf(run.output);
  ASSERT_EQ(printed.size(), session.size() - 1) << run.output;
  const std::string bannerStart =
      "Brennholtzgate.exe version " BRENNHOLTZGATE_VERSION_MAJOR_MINOR " from ";
  EXPECT_EQ(session[1].substr(0, bannerStart.size()), bannerStart);
  EXPECT_EQ(printed[0].substr(0, bannerStart.size()), bannerStart);
  for (std::size_t i = 1; i < printed.size(); ++i) {
    EXPECT_EQ(printed[i], replaced(session[i + 1], "D:\\Work\\Proj\\", codeLoc_));
  }
}

// Each row of the exit-status table: a run of that kind ends with the
// row's status and, where the row quotes it, its last line ("<working
// folder>", "<argument>", "<path>" standing for this run's). A row the test
// does not know fails it, so that a new row gets its run.
TEST_F(Readme, ExitStatusTableIsWhatTheExeDoes) {
  const std::vector<ExitRow> rows = exitRows(readmeExitStatuses);
  ASSERT_GE(rows.size(), 5U) << readmeExitStatuses;
  for (const ExitRow& row : rows) {
    std::string arguments;
    std::string expected = row.lastLine;
    HANDLE held = INVALID_HANDLE_VALUE;
    DeleteFileA(project().c_str());
    if (row.meaning == "the three files were written") {
      writeSessionProject();
      expected = replaced(expected, "<working folder>", workingLoc_);
    } else if (row.meaning.rfind("`/?` or `--help`", 0) == 0) {
      arguments = "/?";
      expected.clear();
    } else if (row.meaning.rfind("the argument is no full path", 0) == 0) {
      const std::string argument(300, 'x');
      arguments = argument;
      expected = replaced(expected, "<argument>", argument);
    } else if (row.meaning == "no argument, no `_qac_gui.prj`") {
      expected = replaced(expected, "<path>", project());
    } else if (row.meaning == "the project file cannot be opened") {
      writeSessionProject();
      held = CreateFileA(project().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
      expected = "Error: Could not open file: " + project();
    } else if (row.meaning == "any other error, see below") {
      // The working folder is missing: the first file the run writes there.
      writeSessionProject();
      arguments = "\"" + project() + "\"";
      expected = "Error: Could not open file: " + base_ + "Missing\\qac\\_qac_list.txt";
      makeFolders(codeLoc_ + "..\\Bin");
      writeBytes(codeLoc_ + "..\\Bin\\BuildConfig.txt", "tmp=" + base_ + "Missing\r\n");
    } else {
      ADD_FAILURE() << "a row this test does not know: " << row.meaning;
      continue;
    }
    const RunResult run = runTool(arguments);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    DeleteFileA((codeLoc_ + "..\\Bin\\BuildConfig.txt").c_str());
    EXPECT_EQ(run.status, row.status) << row.meaning;
    const std::vector<std::string> printed = linesOf(run.output);
    ASSERT_FALSE(printed.empty()) << row.meaning;
    if (!expected.empty()) {
      EXPECT_EQ(printed.back(), expected) << row.meaning;
    }
  }
}

// What "What must be in place" says of a missing working folder: the two
// error lines it quotes, in its order (without an argument, status 1; with a
// project file named as argument, status 2), are the exe's.
TEST_F(Readme, MissingWorkingFolderIsWhatTheExePrints) {
  // The part's text as one line: a quoted text may run over a line break.
  std::string text;
  for (const std::string& line : linesOf(readmeInPlace)) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos) text += line.substr(start) + " ";
  }
  std::vector<std::string> quoted;
  for (std::size_t at = text.find("`Error: "); at != std::string::npos;
       at = text.find("`Error: ", at + 1)) {
    quoted.push_back(backquoted(text.substr(at)));
  }
  ASSERT_EQ(quoted.size(), 2U) << text;
  EXPECT_NE(text.find(quoted[0] + "` (status 1)"), std::string::npos) << text;
  EXPECT_NE(text.find(quoted[1] + "` (status 2)"), std::string::npos) << text;

  writeSessionProject();
  const std::string elsewhere = base_ + "elsewhere.prj";
  copyFile(project(), elsewhere);
  DeleteFileA(project().c_str());
  ASSERT_TRUE(RemoveDirectoryA(workingLoc_.c_str()));
  const struct {
    std::string arguments;
    int status;
    std::string lastLine;
  } runs[] = {{"", 1, quoted[0]}, {"\"" + elsewhere + "\"", 2, quoted[1]}};
  for (const auto& r : runs) {
    const RunResult run = runTool(r.arguments);
    EXPECT_EQ(run.status, r.status) << r.arguments;
    const std::vector<std::string> printed = linesOf(run.output);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), replaced(r.lastLine, "<working folder>\\", workingLoc_));
  }
}

}  // namespace
}  // namespace brennholtzgate::e2e
