#pragma once

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "files/errors.h"
#include "files/output_set.h"

namespace brennholtzgate {

// Size of the blocks handed to the stream. The fuzz build makes it a few
// dozen bytes, so that short inputs fill many blocks and take the way of a
// line longer than a block.
#ifndef BRENNHOLTZGATE_OUTPUT_BLOCK_SIZE
#define BRENNHOLTZGATE_OUTPUT_BLOCK_SIZE 262144  // 256 KiB
#endif
constexpr std::size_t outputBlockSize = BRENNHOLTZGATE_OUTPUT_BLOCK_SIZE;

// The lines of one output file not yet handed to the stream: a block of fixed
// size, filled from the front and handed on whole, never zero-filled. Lines
// are collected here: a stream call per piece of a line would cost more than
// the bytes themselves.
struct OutputBuffer {
  std::unique_ptr<char[]> block;
  std::size_t used = 0;
};

// Opens a new file for `path`, a file of `set` (createNewFileFor), for
// writing in binary mode; replaceAsOneSet puts it in place. Raises bad_open,
// naming `path`, when a file at `path` may not be replaced (a folder, a
// read-only file, one that another program holds) or the new file cannot be
// created for any reason, a missing folder included: a generated file is
// never lost without a word.
void openOutput(OutputSet& set, std::ofstream& out, OutputBuffer& buffer, const std::string& path);

// The bad_open for `path`, a file the run could not open, saying why where
// the reason is plain: a folder has its name, or the path is longer than the
// system's calls take.
bad_open openFailure(const std::string& path);

// Hands the collected lines to the stream; a failed write leaves the stream
// bad, nothing is written after it, and closeOutput reports it.
void writeBlock(std::ofstream& out, OutputBuffer& buffer);

// Room for `length` more bytes at the end of the block, after handing the
// block on when it lacks the room; nullptr when `length` is larger than a
// block. The caller fills it and adds `length` to `buffer.used`.
inline char* lineSpace(std::ofstream& out, OutputBuffer& buffer, std::size_t length) {
  if (length > outputBlockSize - buffer.used) {
    writeBlock(out, buffer);
    if (length > outputBlockSize) return nullptr;
  }
  return buffer.block.get() + buffer.used;
}

// Copies `piece` to `to` and returns the end of the copy.
inline char* copyPiece(char* to, std::string_view piece) {
  std::memcpy(to, piece.data(), piece.size());
  return to + piece.size();
}

// Writes a line longer than a block straight to the stream.
void writeLongLine(std::ofstream& out, std::initializer_list<std::string_view> pieces);

// Adds the pieces of one line and its CR LF: each piece is one copy.
inline void writeLine(std::ofstream& out, OutputBuffer& buffer,
                      std::initializer_list<std::string_view> pieces) {
  std::size_t length = 2;
  for (const std::string_view piece : pieces) length += piece.size();
  char* to = lineSpace(out, buffer, length);
  if (to == nullptr) {
    writeLongLine(out, pieces);
    return;
  }
  for (const std::string_view piece : pieces) to = copyPiece(to, piece);
  to[0] = '\r';
  to[1] = '\n';
  buffer.used += length;
}

// Writes what is left, flushes and closes the file. Raises bad_write when any
// write, the flush or the close failed, so a run never reports a half-written
// file as done.
void closeOutput(std::ofstream& out, OutputBuffer& buffer, const std::string& path);

}  // namespace brennholtzgate
