#pragma once

#include <deque>
#include <optional>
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
// The byte_scan kinds (text/byte_scan.h) that the entries of entryQueue hold,
// or'ed together, as the project file's reader found them in its one scan of
// each line: the batch writers take them from here instead of scanning every
// entry again. nullopt until a reader sets it, so that entries from elsewhere
// are scanned by the writers.
extern std::optional<unsigned> entryByteKinds;

}  // namespace brennholtzgate
