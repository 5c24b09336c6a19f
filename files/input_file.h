#pragma once

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brennholtzgate {

// The stream buffer of one input file: large enough that reading costs a
// system call per 64 KiB, not per 512 bytes (MinGW's default).
using InputBuffer = std::vector<char>;

// Opens `path` for reading, byte for byte, with `buffer` as the stream's
// buffer (declare it before the stream: it must outlive it). Returns false
// when there is nothing to read from: the open failed, or `path` is a
// directory (which Linux would let us open, Windows not).
bool openInput(std::ifstream& in, InputBuffer& buffer, const std::string& path);

// The text of an input file, in blocks that its reader owns: the lines and
// the entries taken from them are views into them. One block, sized from the
// file's length and never zero-filled; another only when the file grows while
// it is read.
using InputStorage = std::vector<std::unique_ptr<char[]>>;

// What readInputFile hands its text to: pieces of whole lines, in order, and
// for a piece that is one line that did not convert exactly from the
// encoding its byte order mark announced, that encoding's name ("UTF-8",
// "UTF-16"); nullptr for every other piece.
using LineTaker = std::function<void(std::string_view lines, const char* notConvertedFrom)>;

// Reads the file at `path` into `storage`, in the ANSI code page, and hands
// its text to `takeLines` in order, in pieces of whole lines: each piece ends
// with a line feed, except the last one of a file that does not, and stays
// where it is as long as `storage` lives. A file that begins with a byte
// order mark (UTF-8, UTF-16 LE or UTF-16 BE) is converted from that encoding,
// without the mark, before any of it is handed on, line by line: a line that
// is not valid in its encoding or holds a character the ANSI code page lacks
// gets the code page's stand-in for it (no best fit) and is handed on alone,
// marked, so that the reader refuses it only where it uses it; a mark at the
// start of a later line (two files joined) is dropped. Any other file is
// taken byte for byte, a block at a time; encodings are never guessed. The
// first end-of-text mark (Ctrl-Z; U+001A in a marked file) ends the file,
// as text mode reads it: nothing after it is read.
// Returns false when there is nothing to read (see openInput). Raises
// bad_read when reading stops on an error rather than at the end (after the
// pieces before the error were handed on).
bool readInputFile(const std::string& path, InputStorage& storage, const LineTaker& takeLines);

}  // namespace brennholtzgate
