#pragma once

#include <string>

namespace brennholtzgate {

// Reads the analyser front end's project file: every source path line goes to
// the back of entryQueue, as a view of the file's text, which the reader keeps
// for the rest of the run; the first line starting with "FolderName=" gives
// cmaFile. Sets entryByteKinds. Called once per run, or again only after
// entryQueue was emptied.
//
// The file may begin with a byte order mark (see readInputFile). A file that
// cannot be opened prints "File Not Found: <path>" and raises bad_open; a
// read error raises bad_read; a source line holding a double quote or a
// control character raises bad_source_line, and a folder name holding one
// raises bad_line, both naming the line.
void readProjectFile(std::string path);

}  // namespace brennholtzgate
