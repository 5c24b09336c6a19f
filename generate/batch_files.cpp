#include "generate/batch_files.h"

#include <array>
#include <boost/lexical_cast.hpp>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "files/errors.h"
#include "generate/batch_errors.h"
#include "generate/batch_text.h"
#include "platform/console.h"
#include "state/globals.h"
#include "text/byte_scan.h"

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

// Whether an entry holds one of the byte_scan `kinds`: as the project file's
// reader found, or by a scan of each entry when none did.
bool entriesHold(unsigned kinds) {
  if (entryByteKinds) return (*entryByteKinds & kinds) != 0;
  for (const std::string_view entry : entryQueue) {
    if ((scanBytes(entry) & kinds) != 0) return true;
  }
  return false;
}

// Whether the entries go into the batch files as they are: without a byte to
// convert or a "%" to double.
bool entriesArePlain() { return !entriesHold(byte_scan::nonAscii | byte_scan::percentSign); }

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

// Whether a batch file turns delayed expansion off: exactly when a value it
// holds has a "!". Its values are those of the environment block (qacBin and
// the two locations), `writersValues`, and with `withEntries` the entries.
bool turnsDelayedExpansionOff(const std::string& qacBin,
                              std::initializer_list<std::string_view> writersValues,
                              bool withEntries) {
  const auto holdsMark = [](std::string_view value) {
    return value.find('!') != std::string_view::npos;
  };
  for (const auto& [name, value] : environmentValues(qacBin)) {
    if (holdsMark(value)) return true;
  }
  for (const std::string_view value : writersValues) {
    if (holdsMark(value)) return true;
  }
  return withEntries && entriesHold(byte_scan::exclamationMark);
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

// An entry's text in the batch file: as it is when every entry is plain,
// otherwise converted and with "%" doubled.
std::string_view entryText(std::string_view entry, bool plain, std::string& scratch) {
  return plain ? entry : batchText(entry, scratch);
}

// A number's text: its digits and sign, then NULs, with room to be copied
// whole, which costs one fixed-size copy instead of a library call.
struct CounterText {
  std::array<char, 16> text{};
  std::size_t length = 0;
};

CounterText counterText(int value) {
  CounterText counter;
  const auto digits = boost::lexical_cast<std::array<char, 12>>(value);
  std::memcpy(counter.text.data(), digits.data(), digits.size());
  counter.length = std::strlen(counter.text.data());
  return counter;
}

// The counter of a progress line, "<tens><lastDigit>/<total>": the tens are
// converted once every ten entries, so that lexical_cast runs for a tenth of
// them, and the last digit is set for each.
struct Progress {
  CounterText tens;
  char lastDigit = '0';
  CounterText total;
};

// The progress line and the analysis line of one entry, composed in place:
// "echo <progress> : "<entry>"" and "<lineStart><entry>"": the in-place
// analysis pair of docs/performance.md.
void writeAnalysePair(std::ofstream& out, OutputBuffer& buffer, const Progress& progress,
                      std::string_view lineStart, std::string_view entry) {
  constexpr std::string_view echo = "echo ";
  constexpr std::string_view separator = " : \"";
  constexpr std::string_view lineEnd = "\"\r\n";
  const CounterText& tens = progress.tens;
  const CounterText& total = progress.total;
  const std::size_t length = echo.size() + tens.length + 2 + total.length + separator.size() +
                             lineStart.size() + 2 * (entry.size() + lineEnd.size());
  // The counters are copied whole (16 bytes); the analyser's options and the
  // rest of the pair, more than 16 bytes, follow them, so no copy passes the
  // pair's end.
  static_assert(analyseOptions.size() > std::tuple_size<decltype(CounterText::text)>::value,
                "a whole counter copy stays inside its pair");
  char* to = lineSpace(out, buffer, length);
  if (to == nullptr) {
    const std::string number = std::string(tens.text.data(), tens.length) + progress.lastDigit;
    const std::string_view totalText(total.text.data(), total.length);
    writeLine(out, buffer, {echo, number, "/", totalText, separator, entry, "\""});
    writeLine(out, buffer, {lineStart, entry, "\""});
    return;
  }
  to = copyPiece(to, echo);
  std::memcpy(to, tens.text.data(), tens.text.size());
  to += tens.length;
  *to++ = progress.lastDigit;
  *to++ = '/';
  std::memcpy(to, total.text.data(), total.text.size());
  to += total.length;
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
  const bool plain = entriesArePlain();
  for (const std::string_view entry : entryQueue) {
    if (!tooLong && startLength + entryText(entry, plain, scratch).size() > longestBatchLine) {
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

void beginBatchFile(OutputSet& set, std::ofstream& out, OutputBuffer& buffer, std::string batchFile,
                    std::string qacBin, std::initializer_list<std::string_view> writersValues,
                    bool withEntries) {
  printLine("creating: " + batchFile);
  openOutput(set, out, buffer, batchFile);
  writeLine(out, buffer, {"@echo off"});
  if (turnsDelayedExpansionOff(qacBin, writersValues, withEntries)) {
    writeLine(out, buffer, {delayedExpansionOff});
  }
  for (const auto& [name, value] : environmentValues(qacBin)) {
    writeLine(out, buffer, {setCommand(name, value)});
  }
  writeLine(out, buffer, {pathCommand(qacBin)});
}

void writeAnalyseBatch(OutputSet& set, std::string batchFile, std::string qacExe,
                       std::string qacBin, std::string viaFile) {
  OutputBuffer buffer;
  std::ofstream out;
  beginBatchFile(set, out, buffer, batchFile, qacBin, {qacExe, viaFile}, true);

  const std::string lineStart = analyseLineStart(qacExe, viaFile);
  Progress progress;
  progress.total = counterText(static_cast<int>(entryQueue.size()));
  int count = 0;
  std::string scratch;
  const bool plain = entriesArePlain();
  for (const std::string_view entry : entryQueue) {
    ++count;
    const int lastDigit = count % 10;
    if (lastDigit == 0 || count == 1) {
      progress.tens = count < 10 ? CounterText{} : counterText(count / 10);
    }
    progress.lastDigit = static_cast<char>('0' + lastDigit);
    writeAnalysePair(out, buffer, progress, lineStart, entryText(entry, plain, scratch));
  }
  writeLine(out, buffer, {"echo \"Finished!\""});
  writeLine(out, buffer, {pauseLine});
  closeOutput(out, buffer, batchFile);
}

void writeViewBatch(OutputSet& set, std::string batchFile, std::string viewerExe,
                    std::string qacBin, std::string listFile, std::string viaFile) {
  OutputBuffer buffer;
  std::ofstream out;
  beginBatchFile(set, out, buffer, batchFile, qacBin, {viewerExe, viaFile, listFile});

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
