#pragma once

#include <string>

#include "files/output_set.h"

namespace brennholtzgate {

// Writes the list file that the analyser's viewer reads, as a file of `set`:
// the output folder, the CMA file, then every entry of entryQueue, one per
// line, between double quotes and otherwise verbatim.
// Raises bad_open when the file cannot be opened and bad_write when it is not
// completely written.
void writeListFile(OutputSet& set, std::string workingDir, std::string listFile);

}  // namespace brennholtzgate
