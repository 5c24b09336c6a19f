#include "generate/batch_files.h"

#include <array>
#include <boost/lexical_cast.hpp>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "files/errors.h"
#include "generate/batch_errors.h"
#include "generate/batch_text.h"
#include "platform/console.h"
#include "state/globals.h"

namespace brennholtzgate {
namespace {

// A pause at the end when the batch file was started without an argument, so
// that a double-clicked window stays open.
constexpr std::string_view pauseLine = "IF X%1==X pause";

// The analyser's options between its program and the via file.
constexpr std::string_view analyseOptions = "\" -ppmetrics+ -pplist+ -ppfilename+ -via \"";

// With delayed expansion on (cmd /V:ON, the registry's DelayedExpansion, a
// caller's setlocal EnableDelayedExpansion), the command interpreter takes
// "!...!" in a line for a variable and drops a lone "!": a path holding one
// would name another file, and the run would say nothing. A batch file with
// such a value turns delayed expansion off as its second line; one without
// keeps the lines it always had.
constexpr std::string_view delayedExpansionOff = "setlocal DisableDelayedExpansion";

bool holdsExclamationMark(std::string_view value) {
  return value.find('!') != std::string_view::npos;
}

// Whether an entry holds a "!"; known at once when the reader found every
// entry plain.
bool entriesHoldExclamationMark() {
  if (entriesArePlain) return false;
  for (const std::string_view entry : entryQueue) {
    if (holdsExclamationMark(entry)) return true;
  }
  return false;
}

// The command interpreter refuses a longer line, and the analysis would miss
// what it names. Windows' interpreter reads 8191 characters of a line, Wine's
// 8190 (it loses the last one, a closing quote): every line fits both.
constexpr std::size_t longestBatchLine = 8190;

// The environment block after "@echo off": each variable and its value.
std::array<std::pair<std::string_view, std::string>, 5> environmentValues(
    const std::string& qacBin) {
  return {{{"QACBIN", qacBin},
           {"QACOUTPATH", qacWorkingLoc},
           {"QACTEMP", qacWorkingLoc},
           {"QACPATH", qacLoc + "QAC-8.1.2-R\\"},
           {"QACHELPFILES", qacLoc + "QAC-8.1.2-R\\help\\"}}};
}

// The analysis line of an entry is this, the entry's batch text and its
// closing quote; every entry has the same one.
std::string analyseLineStart(const std::string& qacExe, const std::string& viaFile) {
  std::string exeScratch;
  std::string viaScratch;
  std::string start = "\"";
  start.append(batchText(qacExe, exeScratch))
      .append(analyseOptions)
      .append(batchText(viaFile, viaScratch))
      .append("\" \"");
  return start;
}

// An entry's text in the batch file: as it is when the reader found every
// entry plain, otherwise converted and with "%" doubled.
std::string_view entryText(std::string_view entry, std::string& scratch) {
  return entriesArePlain ? entry : batchText(entry, scratch);
}

// A progress counter's text: an int's digits and sign, a NUL, and room to be
// copied whole, which costs one fixed-size copy instead of a library call.
using Counter = std::array<char, 16>;

Counter counterText(int value) {
  Counter text{};
  const auto digits = boost::lexical_cast<std::array<char, 12>>(value);
  std::memcpy(text.data(), digits.data(), digits.size());
  return text;
}

// The progress line and the analysis line of one entry, composed in place:
// "echo <tens><lastDigit>/<total> : "<entry>"" and "<lineStart><entry>"".
// Measured: 8% of a 100,000-entry run against two writeLine calls and a
// lexical_cast per entry.
void writeAnalysePair(std::ofstream& out, OutputBuffer& buffer, const Counter& tens,
                      std::size_t tensLength, char lastDigit, const Counter& total,
                      std::size_t totalLength, std::string_view lineStart, std::string_view entry) {
  constexpr std::string_view echo = "echo ";
  constexpr std::string_view separator = " : \"";
  constexpr std::string_view lineEnd = "\"\r\n";
  const std::size_t length = echo.size() + tensLength + 2 + totalLength + separator.size() +
                             lineStart.size() + 2 * (entry.size() + lineEnd.size());
  // The counters are copied whole (16 bytes); the analyser's options and the
  // rest of the pair, more than 16 bytes, follow them, so no copy passes the
  // pair's end.
  static_assert(analyseOptions.size() > std::tuple_size<Counter>::value,
                "a whole counter copy stays inside its pair");
  char* to = lineSpace(out, buffer, length);
  if (to == nullptr) {
    const std::string number = std::string(tens.data(), tensLength) + lastDigit;
    const std::string_view totalText(total.data(), totalLength);
    writeLine(out, buffer, {echo, number, "/", totalText, separator, entry, "\""});
    writeLine(out, buffer, {lineStart, entry, "\""});
    return;
  }
  to = copyPiece(to, echo);
  std::memcpy(to, tens.data(), tens.size());
  to += tensLength;
  *to++ = lastDigit;
  *to++ = '/';
  std::memcpy(to, total.data(), total.size());
  to += totalLength;
  to = copyPiece(to, separator);
  to = copyPiece(to, entry);
  to = copyPiece(to, lineEnd);
  to = copyPiece(to, lineStart);
  to = copyPiece(to, entry);
  copyPiece(to, lineEnd);
  buffer.used += length;
}

// The line that runs the viewer on the list file.
std::string viewerLine(const std::string& viewerExe, const std::string& viaFile,
                       const std::string& listFile) {
  std::string viewerScratch;
  std::string viaScratch;
  std::string listScratch;
  std::string line = "\"";
  line.append(batchText(viewerExe, viewerScratch))
      .append("\" QAC -via \"")
      .append(batchText(viaFile, viaScratch))
      .append("\" -list \"")
      .append(batchText(listFile, listScratch))
      .append("\"");
  return line;
}

void checkLength(std::size_t lineLength, std::string_view path) {
  if (lineLength > longestBatchLine) throw bad_line_length(std::string(path));
}

}  // namespace

void checkBatchFileValues(std::string qacExe, std::string qacBin, std::string viaFile,
                          std::string viewerExe, std::string listFile) {
  checkCodePageOfLocations();
  // One pass over the entries: taking an entry's text raises bad_code_page for
  // one the OEM code page cannot hold, and gives the length of its analysis
  // line (its start, the entry's text, the closing quote). The progress line
  // before it is shorter: "echo <number>/<total> : " is shorter than the
  // analyser's options. A line too long is reported after every entry's code
  // page and the lines of both batch files were checked.
  const std::size_t startLength = analyseLineStart(qacExe, viaFile).size() + 1;
  std::optional<std::string_view> tooLong;
  std::string scratch;
  for (const std::string_view entry : entryQueue) {
    if (!tooLong && startLength + entryText(entry, scratch).size() > longestBatchLine) {
      tooLong = entry;
    }
  }
  for (const auto& [name, value] : environmentValues(qacBin)) {
    checkLength(setCommand(name, value).size(), value);
  }
  const std::string viewer = viewerLine(viewerExe, viaFile, listFile);
  checkLength(viewer.size(), viewerExe.size() > listFile.size() ? viewerExe : listFile);
  if (tooLong) throw bad_line_length(std::string(*tooLong));
}

void beginBatchFile(std::ofstream& out, OutputBuffer& buffer, std::string batchFile,
                    std::string qacBin, bool valuesHoldExclamationMark) {
  printLine("creating: " + batchFile);
  openOutput(out, buffer, batchFile);
  writeLine(out, buffer, {"@echo off"});
  // Every other value of both files is built on the two locations and qacBin.
  if (valuesHoldExclamationMark || holdsExclamationMark(qacLoc) ||
      holdsExclamationMark(qacWorkingLoc) || holdsExclamationMark(qacBin)) {
    writeLine(out, buffer, {delayedExpansionOff});
  }
  for (const auto& [name, value] : environmentValues(qacBin)) {
    writeLine(out, buffer, {setCommand(name, value)});
  }
  writeLine(out, buffer, {pathCommand(qacBin)});
}

void writeAnalyseBatch(std::string batchFile, std::string qacExe, std::string qacBin,
                       std::string viaFile) {
  OutputBuffer buffer;
  std::ofstream out;
  beginBatchFile(out, buffer, batchFile, qacBin,
                 entriesHoldExclamationMark() || holdsExclamationMark(qacExe) ||
                     holdsExclamationMark(viaFile));

  const std::string lineStart = analyseLineStart(qacExe, viaFile);
  const Counter total = counterText(static_cast<int>(entryQueue.size()));
  const std::size_t totalLength = std::strlen(total.data());
  // The number's tens are converted once every ten entries, so that
  // lexical_cast runs for a tenth of the entries; the last digit is set here.
  Counter tens{};
  std::size_t tensLength = 0;
  int count = 0;
  std::string scratch;
  for (const std::string_view entry : entryQueue) {
    ++count;
    const int lastDigit = count % 10;
    if (lastDigit == 0 || count == 1) {
      tens = count < 10 ? Counter{} : counterText(count / 10);
      tensLength = std::strlen(tens.data());
    }
    writeAnalysePair(out, buffer, tens, tensLength, static_cast<char>('0' + lastDigit), total,
                     totalLength, lineStart, entryText(entry, scratch));
  }
  writeLine(out, buffer, {"echo \"Finished!\""});
  writeLine(out, buffer, {pauseLine});
  closeOutput(out, buffer, batchFile);
}

void writeViewBatch(std::string batchFile, std::string viewerExe, std::string qacBin,
                    std::string listFile, std::string viaFile) {
  OutputBuffer buffer;
  std::ofstream out;
  beginBatchFile(out, buffer, batchFile, qacBin,
                 holdsExclamationMark(viewerExe) || holdsExclamationMark(listFile) ||
                     holdsExclamationMark(viaFile));

  std::string workingScratch;
  writeLine(out, buffer, {"echo executing program."});
  writeLine(out, buffer, {viewerLine(viewerExe, viaFile, listFile)});
  writeLine(
      out, buffer,
      {"echo \"The file will be generated in: ", batchText(qacWorkingLoc, workingScratch), "\""});
  writeLine(out, buffer, {pauseLine});
  closeOutput(out, buffer, batchFile);
}

}  // namespace brennholtzgate
