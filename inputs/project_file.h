#pragma once

#include <string>

namespace brennholtzgate {

// Reads the analyser front end's project file: every source path line goes to
// the back of entryQueue, enclosed in double quotes; the first line starting
// with "FolderName=" gives cmaFile.
//
// The file may begin with a byte order mark (see readInputFile). A file that
// cannot be opened prints "File Not Found: <path>" and raises bad_open; a
// read error raises bad_read; a source line holding a double quote or a
// control character raises bad_source_line, and a folder name holding one
// raises bad_line, both naming the line.
void readProjectFile(std::string path);

}  // namespace brennholtzgate
