#pragma once

#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "files/output_file.h"

namespace brennholtzgate {

// Checks, before any file is written, every line the batch files will hold:
// raises bad_code_page, naming the path, for the first value the OEM code page
// cannot hold, and bad_line_length, naming the path, for a line longer than
// the command interpreter reads. A batch file that names another path, or
// skips one, is worse than none.
void checkBatchFileValues(std::string qacExe, std::string qacBin, std::string viaFile,
                          std::string viewerExe, std::string listFile);

// The common beginning of both batch files: prints "creating: <batchFile>",
// opens the file of `set` (raising bad_open when it cannot be opened) and
// writes the block that sets the analyser's environment. When a value the
// file holds has a "!" (the block's, `writersValues` that the writer's own
// lines hold, and with `withEntries` the entries), "setlocal
// DisableDelayedExpansion" follows "@echo off", so that the file reads the
// same with delayed expansion on.
void beginBatchFile(OutputSet& set, std::ofstream& out, OutputBuffer& buffer, std::string batchFile,
                    std::string qacBin, std::initializer_list<std::string_view> writersValues = {},
                    bool withEntries = false);

// The batch file that runs the analyser once per entry of entryQueue, with a
// progress line before each run; a file of `set`.
void writeAnalyseBatch(OutputSet& set, std::string batchFile, std::string qacExe,
                       std::string qacBin, std::string viaFile);

// The batch file that runs the analyser's viewer on the list file; a file of
// `set`.
void writeViewBatch(OutputSet& set, std::string batchFile, std::string viewerExe,
                    std::string qacBin, std::string listFile, std::string viaFile);

}  // namespace brennholtzgate
