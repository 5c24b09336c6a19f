#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace brennholtzgate {

// The process-wide values of a run. The driver sets the two locations once,
// before anything reads them; the project file reader fills the rest; the
// writers only read.

// The folder of the executable, ending in a backslash.
extern std::string qacLoc;
// The folder that receives every generated file, ending in a backslash.
extern std::string qacWorkingLoc;
// The base name of the analyser's CMA file: the project's folder name when the
// project file gives one.
extern std::string cmaFile;
// The source entries, each a path, in file order: views of the project
// file's text, which its reader keeps for the rest of the run. The writers
// put each between double quotes.
extern std::deque<std::string_view> entryQueue;
// Whether every entry of entryQueue is known to hold no byte above ASCII, no
// "%" and no "!": the project file's reader sets it when one scan of the
// entries showed that, and the batch writers then take each entry as it is,
// without a scan or conversion per entry. False until then, so that entries from
// elsewhere are checked one by one.
extern bool entriesArePlain;

}  // namespace brennholtzgate
