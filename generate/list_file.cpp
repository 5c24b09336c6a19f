/*
 * Writes the viewer's list file: openOutput comes first, then the folder options and each quoted
 * entry, and closeOutput ends it.
 */
#include "generate/list_file.h"

#include "files/output_file.h"
#include "state/globals.h"

namespace brennholtzgate {

void writeListFile(OutputSet& set, std::string workingDir, std::string listFile) {
  OutputBuffer buffer;
  std::ofstream out;
  openOutput(set, out, buffer, listFile);
  writeLine(out, buffer, {"-op\"", workingDir, "\""});
  // No separator is added, so workingDir must end in one.
  writeLine(out, buffer, {"-cmaf \"", workingDir, cmaFile, "\""});
  for (const std::string_view entry : entryQueue) writeLine(out, buffer, {"\"", entry, "\""});
  closeOutput(out, buffer, listFile);
}

}  // namespace brennholtzgate
