#include "generate/batch_files.h"

#include <array>
#include <boost/lexical_cast.hpp>

#include "driver/console.h"
#include "driver/globals.h"
#include "files/errors.h"
#include "generate/batch_text.h"

namespace brennholtzgate {
namespace {

// A pause at the end when the batch file was started without an argument, so
// that a double-clicked window stays open.
constexpr std::string_view pauseLine = "IF X%1==X pause";

// The analyser's options between its program and the via file.
constexpr std::string_view analyseOptions = "\" -ppmetrics+ -pplist+ -ppfilename+ -via \"";

// The command interpreter refuses a longer line, and the analysis would miss
// what it names.
constexpr std::size_t longestBatchLine = 8191;

// The environment block after "@echo off": each variable and its value.
std::array<std::pair<std::string_view, std::string>, 5> environmentValues(
    const std::string& qacBin) {
  return {{{"QACBIN", qacBin},
           {"QACOUTPATH", qacWorkingLoc},
           {"QACTEMP", qacWorkingLoc},
           {"QACPATH", qacLoc + "QAC-8.1.2-R\\"},
           {"QACHELPFILES", qacLoc + "QAC-8.1.2-R\\help\\"}}};
}

// The analysis line of an entry is this and the entry's batch text; every
// entry has the same one.
std::string analyseLineStart(const std::string& qacExe, const std::string& viaFile) {
  std::string exeScratch;
  std::string viaScratch;
  std::string start = "\"";
  start.append(batchText(qacExe, exeScratch))
      .append(analyseOptions)
      .append(batchText(viaFile, viaScratch))
      .append("\" ");
  return start;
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

void checkLength(std::size_t lineLength, const std::string& path) {
  if (lineLength > longestBatchLine) throw bad_line_length(path);
}

// The path an entry names: the entry without its double quotes.
std::string entryPath(const std::string& entry) {
  if (entry.size() < 2) return entry;
  return entry.substr(1, entry.size() - 2);
}

}  // namespace

void checkBatchFileValues(std::string qacExe, std::string qacBin, std::string viaFile,
                          std::string viewerExe, std::string listFile) {
  checkCodePageOfValues();
  for (const auto& [name, value] : environmentValues(qacBin)) {
    checkLength(setCommand(name, value).size(), value);
  }
  const std::string viewer = viewerLine(viewerExe, viaFile, listFile);
  checkLength(viewer.size(), viewerExe.size() > listFile.size() ? viewerExe : listFile);
  // The progress line before each analysis line is shorter than it: its
  // start, "echo <number>/<total> : ", is shorter than the analyser's options.
  const std::size_t startLength = analyseLineStart(qacExe, viaFile).size();
  std::string scratch;
  for (const std::string& entry : entryQueue) {
    checkLength(startLength + batchText(entry, scratch).size(), entryPath(entry));
  }
}

void beginBatchFile(std::ofstream& out, OutputBuffer& buffer, std::string batchFile,
                    std::string qacBin) {
  printLine("creating: " + batchFile);
  openOutput(out, buffer, batchFile);
  writeLine(out, buffer, {"@echo off"});
  for (const auto& [name, value] : environmentValues(qacBin)) {
    writeLine(out, buffer, {setCommand(name, value)});
  }
  writeLine(out, buffer, {pathCommand(qacBin)});
}

void writeAnalyseBatch(std::string batchFile, std::string qacExe, std::string qacBin,
                       std::string viaFile) {
  OutputBuffer buffer;
  std::ofstream out;
  beginBatchFile(out, buffer, batchFile, qacBin);

  const std::string lineStart = analyseLineStart(qacExe, viaFile);
  const std::string total = boost::lexical_cast<std::string>(static_cast<int>(entryQueue.size()));
  int number = 0;
  std::string entryScratch;
  for (const std::string& entry : entryQueue) {
    ++number;
    const std::string_view entryText = batchText(entry, entryScratch);
    writeLine(out, buffer,
              {"echo ", boost::lexical_cast<std::string>(number), "/", total, " : ", entryText});
    writeLine(out, buffer, {lineStart, entryText});
  }
  writeLine(out, buffer, {"echo \"Finished!\""});
  writeLine(out, buffer, {pauseLine});
  closeOutput(out, buffer, batchFile);
}

void writeViewBatch(std::string batchFile, std::string viewerExe, std::string qacBin,
                    std::string listFile, std::string viaFile) {
  OutputBuffer buffer;
  std::ofstream out;
  beginBatchFile(out, buffer, batchFile, qacBin);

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
