#include "files/input_file.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "files/errors.h"
#include "platform/code_pages.h"
#include "platform/file_system.h"

namespace brennholtzgate {
namespace {

// The file is read a block at a time, each block's lines looked at before the
// next is read: a block this size stays in the processor's cache between the
// two, the whole file need not. The fuzz build makes it a few dozen bytes, so
// that short inputs cross many blocks.
#ifndef BRENNHOLTZGATE_READ_BLOCK_SIZE
#define BRENNHOLTZGATE_READ_BLOCK_SIZE 262144  // 256 KiB
#endif
constexpr std::size_t readBlockSize = BRENNHOLTZGATE_READ_BLOCK_SIZE;
// The first read must hold a byte order mark whole.
static_assert(readBlockSize >= 4, "a read block holds at least a byte order mark");

// Room beyond the file's length, so that a file that grows a little while it
// is read needs no second block. The fuzz build leaves none, so that every
// file takes the growing path.
#ifndef BRENNHOLTZGATE_READ_ROOM
#define BRENNHOLTZGATE_READ_ROOM 4096
#endif
constexpr std::size_t readRoom = BRENNHOLTZGATE_READ_ROOM;

struct ByteOrderMark {
  std::string_view bytes;
  UnicodeEncoding encoding;
  const char* name;
};

constexpr ByteOrderMark byteOrderMarks[] = {
    {"\xEF\xBB\xBF", UnicodeEncoding::utf8, "UTF-8"},
    {"\xFF\xFE", UnicodeEncoding::utf16le, "UTF-16"},
    {"\xFE\xFF", UnicodeEncoding::utf16be, "UTF-16"},
};

// The length the file has now; it may still change while it is read.
std::size_t lengthOf(std::ifstream& in, const std::string& path) {
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in) throw bad_read(path);
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

// The encoding a file's first bytes announce, or nullptr for none.
const ByteOrderMark* byteOrderMarkOf(std::string_view start) {
  for (const ByteOrderMark& mark : byteOrderMarks) {
    if (start.substr(0, mark.bytes.size()) == mark.bytes) return &mark;
  }
  return nullptr;
}

// The text after the mark converts as a whole when it is all valid, every
// character is one the ANSI code page holds and no second mark (two files
// joined into one) stands in it.
std::optional<std::string> convertWhole(const ByteOrderMark& mark, std::string_view encoded) {
  if (encoded.find(mark.bytes) != std::string_view::npos) return std::nullopt;
  return ansiFromUnicode(encoded, mark.encoding);
}

// The text after `mark`, converted line by line: a line that does not
// convert exactly gets stand-ins for what it lacks and is marked, so that
// only a line a reader uses can stop the run. A mark at the start of a line
// (a second file joined on) is dropped. Lines end at the encoding's line
// feed, which never stands inside another character.
std::string convertLines(const ByteOrderMark& mark, std::string_view encoded,
                         std::vector<std::pair<std::size_t, std::size_t>>& inexact) {
  const bool wide = mark.encoding != UnicodeEncoding::utf8;
  const std::size_t unit = wide ? 2 : 1;
  const std::string_view lineFeed = !wide ? std::string_view("\n")
                                    : mark.encoding == UnicodeEncoding::utf16le
                                        ? std::string_view("\n\0", 2)
                                        : std::string_view("\0\n", 2);
  std::string converted;
  converted.reserve(encoded.size());
  std::size_t start = 0;
  while (start < encoded.size()) {
    std::size_t end = start;
    while (end + unit <= encoded.size() && encoded.compare(end, unit, lineFeed) != 0) end += unit;
    if (end + unit > encoded.size()) end = encoded.size();  // the last line, or an odd byte
    std::string_view line = encoded.substr(start, end - start);
    if (line.substr(0, mark.bytes.size()) == mark.bytes) line.remove_prefix(mark.bytes.size());
    const std::size_t lineStart = converted.size();
    const auto exact = ansiFromUnicode(line, mark.encoding);
    converted += exact ? *exact : ansiWithStandInsFromUnicode(line, mark.encoding);
    if (end < encoded.size()) converted += '\n';
    if (!exact) inexact.emplace_back(lineStart, converted.size());
    start = end + unit;
  }
  return converted;
}

// The text after `mark`, converted to ANSI into a block of its own, and
// handed on: the lines that converted exactly as they are, each of the
// others alone, with the name of the encoding it did not convert from.
void convertFrom(const ByteOrderMark& mark, std::string_view text, InputStorage& storage,
                 const LineTaker& takeLines) {
  const std::string_view encoded = text.substr(mark.bytes.size());
  std::vector<std::pair<std::size_t, std::size_t>> inexact;
  auto whole = convertWhole(mark, encoded);
  const std::string converted = whole ? std::move(*whole) : convertLines(mark, encoded, inexact);
  storage.clear();
  storage.emplace_back(new char[converted.size() + 1]);
  std::memcpy(storage.back().get(), converted.data(), converted.size());
  const std::string_view stored(storage.back().get(), converted.size());
  std::size_t handedOut = 0;
  for (const auto& [lineStart, lineEnd] : inexact) {
    if (lineStart > handedOut) takeLines(stored.substr(handedOut, lineStart - handedOut), nullptr);
    takeLines(stored.substr(lineStart, lineEnd - lineStart), mark.name);
    handedOut = lineEnd;
  }
  if (stored.size() > handedOut) takeLines(stored.substr(handedOut), nullptr);
}

// The block a file is read into, and how far it has got.
struct ReadBlock {
  char* bytes = nullptr;
  std::size_t capacity = 0;
  std::size_t size = 0;       // bytes read
  std::size_t handedOut = 0;  // bytes given to takeLines
  std::size_t searched = 0;   // bytes searched for a line feed
};

// One block for the whole file and some room, never copied or zero-filled.
ReadBlock firstBlock(InputStorage& storage, std::size_t length) {
  ReadBlock block;
  block.capacity = length + readRoom;
  storage.clear();
  storage.emplace_back(new char[block.capacity]);
  block.bytes = storage.back().get();
  return block;
}

// Room for the next read. When the file grew while it was read and the block
// is full, what was handed out stays where it is, as the views into it do,
// and the rest moves to a larger block.
void makeRoom(InputStorage& storage, ReadBlock& block) {
  if (block.size < block.capacity) return;
  const std::size_t kept = block.size - block.handedOut;
  block.capacity = std::max(block.capacity * 2, kept + readBlockSize);
  storage.emplace_back(new char[block.capacity]);
  std::memcpy(storage.back().get(), block.bytes + block.handedOut, kept);
  block.bytes = storage.back().get();
  block.size = kept;
  block.searched -= block.handedOut;
  block.handedOut = 0;
}

// Reads the next piece into the block; true at the end of the file. Raises
// bad_read when reading stopped on an error, not at the end: half a file is
// never taken for the whole.
bool readMore(std::ifstream& in, ReadBlock& block, const std::string& path) {
  const std::size_t wanted = std::min(readBlockSize, block.capacity - block.size);
  in.read(block.bytes + block.size, static_cast<std::streamsize>(wanted));
  block.size += static_cast<std::size_t>(in.gcount());
  if (in) return false;
  if (in.bad() || !in.eof()) throw bad_read(path);
  return true;
}

// Hands the whole lines read so far and not yet handed out to takeLines,
// while the bytes just read are still in the processor's cache; at the end,
// the last line too, line feed or not. Only the bytes just read are searched,
// so that a line longer than a block costs no search per block.
void handOutLines(ReadBlock& block, bool atEnd, const LineTaker& takeLines) {
  const std::string_view text(block.bytes, block.size);
  const std::size_t lineFeed = text.substr(block.searched).rfind('\n');
  std::size_t end = block.handedOut;
  if (atEnd) {
    end = block.size;
  } else if (lineFeed != std::string_view::npos) {
    end = block.searched + lineFeed + 1;
  }
  block.searched = block.size;
  if (end > block.handedOut) {
    takeLines(text.substr(block.handedOut, end - block.handedOut), nullptr);
    block.handedOut = end;
  }
}

// The first end-of-text mark (Ctrl-Z, 0x1A) ends an input file wherever it
// stands, as the C runtime's text mode, "type" and "copy /a" read files:
// "copy /a" puts one after the last line, and the text after one was never
// part of the file. True when one stands in the bytes read since `from`; the
// block then ends before it and nothing more is read.
bool endsAtEndOfTextMark(ReadBlock& block, std::size_t from) {
  const void* const found = std::memchr(block.bytes + from, '\x1A', block.size - from);
  if (found == nullptr) return false;
  block.size = static_cast<std::size_t>(static_cast<const char*>(found) - block.bytes);
  block.searched = std::min(block.searched, block.size);
  return true;
}

// The same for text in the encoding `mark` announces, mark included: the
// character U+001A ends it. In UTF-16 a lone byte 0x1A after the last whole
// character ends it too (a file joined with "copy /a").
std::size_t lengthBeforeEndOfTextMark(std::string_view text, const ByteOrderMark& mark) {
  const std::size_t start = mark.bytes.size();
  if (mark.encoding == UnicodeEncoding::utf8) {
    return std::min(text.size(), text.find('\x1A', start));
  }
  const bool littleEndian = mark.encoding == UnicodeEncoding::utf16le;
  std::size_t at = start;
  for (; at + 1 < text.size(); at += 2) {
    const char low = littleEndian ? text[at] : text[at + 1];
    const char high = littleEndian ? text[at + 1] : text[at];
    if (low == '\x1A' && high == '\0') return at;
  }
  return at < text.size() && text[at] == '\x1A' ? at : text.size();
}

// Reads the open file `in` and hands its lines on (see readInputFile).
void readOpenFile(std::ifstream& in, const std::string& path, InputStorage& storage,
                  const LineTaker& takeLines) {
  ReadBlock block = firstBlock(storage, lengthOf(in, path));
  const ByteOrderMark* mark = nullptr;
  for (bool first = true;; first = false) {
    makeRoom(storage, block);
    const std::size_t readFrom = block.size;
    bool atEnd = readMore(in, block, path);
    // The first read holds a byte order mark whole, or reaches the end.
    if (first) mark = byteOrderMarkOf(std::string_view(block.bytes, block.size));
    if (mark == nullptr) {
      atEnd = endsAtEndOfTextMark(block, readFrom) || atEnd;
      handOutLines(block, atEnd, takeLines);
    }
    if (atEnd) break;
  }
  // A byte order mark: the whole text converts before any rule looks at it.
  if (mark != nullptr) {
    const std::string_view text(block.bytes, block.size);
    convertFrom(*mark, text.substr(0, lengthBeforeEndOfTextMark(text, *mark)), storage, takeLines);
  }
}

}  // namespace

bool openInput(std::ifstream& in, InputBuffer& buffer, const std::string& path) {
  // Looked at before the open: opening a pipe may wait for its writer, and
  // Linux would open a directory, which Windows does not.
  if (pathKind(path) == PathKind::directory) return false;
  if (isDevice(path)) throw bad_device(path);
  buffer.resize(std::size_t{64} * 1024);
  // libstdc++ takes a stream buffer only before the open, MSVC's library only
  // after it, before the first read: it is offered at both points, and each
  // library ignores the offer it does not take.
  const auto size = static_cast<std::streamsize>(buffer.size());
  in.rdbuf()->pubsetbuf(buffer.data(), size);
  in.open(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return false;
  in.rdbuf()->pubsetbuf(buffer.data(), size);
  return true;
}

bool readInputFile(const std::string& path, InputStorage& storage, const LineTaker& takeLines) {
  InputBuffer buffer;
  std::ifstream in;
  if (!openInput(in, buffer, path)) return false;
  try {
    readOpenFile(in, path, storage, takeLines);
  } catch (const std::bad_alloc&) {
    // What failed was one large block: there is room to say which file.
    storage.clear();
    throw bad_size(path);
  }
  return true;
}

}  // namespace brennholtzgate
