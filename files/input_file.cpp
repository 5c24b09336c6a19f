#include "files/input_file.h"

#include "driver/code_pages.h"
#include "files/file_status.h"

namespace brennholtzgate {
namespace {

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

// The whole stream into `storage`: sized once from the file's length, read
// in one call, grown only if the file grows meanwhile.
std::size_t readAll(std::ifstream& in, InputStorage& storage, const std::string& path) {
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in) throw bad_read(path);
  std::size_t capacity = (length > 0 ? static_cast<std::size_t>(length) : 0) + 4096;
  storage.reset(new char[capacity]);
  std::size_t size = 0;
  for (;;) {
    in.read(storage.get() + size, static_cast<std::streamsize>(capacity - size));
    size += static_cast<std::size_t>(in.gcount());
    if (!in) break;
    InputStorage larger(new char[capacity * 2]);
    std::memcpy(larger.get(), storage.get(), size);
    storage = std::move(larger);
    capacity *= 2;
  }
  if (in.bad() || !in.eof()) throw bad_read(path);
  return size;
}

// The number of the first line of `text` that does not convert: lines end at
// the encoding's line feed, which never stands inside another character.
long firstLineThatFails(std::string_view text, UnicodeEncoding encoding) {
  const bool wide = encoding != UnicodeEncoding::utf8;
  const std::size_t unit = wide ? 2 : 1;
  const std::string_view lineFeed = !wide ? std::string_view("\n")
                                    : encoding == UnicodeEncoding::utf16le
                                        ? std::string_view("\n\0", 2)
                                        : std::string_view("\0\n", 2);
  long lineNumber = 1;
  std::size_t start = 0;
  for (std::size_t at = 0; at + unit <= text.size(); at += unit) {
    if (text.compare(at, unit, lineFeed) != 0) continue;
    if (!ansiFromUnicode(text.substr(start, at - start), encoding)) return lineNumber;
    ++lineNumber;
    start = at + unit;
  }
  return lineNumber;
}

void convertFromByteOrderMark(InputStorage& storage, std::string_view& text,
                              const std::string& path) {
  for (const ByteOrderMark& mark : byteOrderMarks) {
    if (text.substr(0, mark.bytes.size()) != mark.bytes) continue;
    const std::string_view encoded = text.substr(mark.bytes.size());
    const auto converted = ansiFromUnicode(encoded, mark.encoding);
    if (!converted) {
      throw bad_line(std::string("Character not valid in ") + mark.name +
                         " or missing from ANSI code page " + std::to_string(ansiCodePage()),
                     firstLineThatFails(encoded, mark.encoding), path);
    }
    InputStorage convertedStorage(new char[converted->size() + 1]);
    std::memcpy(convertedStorage.get(), converted->data(), converted->size());
    storage = std::move(convertedStorage);
    text = std::string_view(storage.get(), converted->size());
    return;
  }
}

}  // namespace

bool openInput(std::ifstream& in, InputBuffer& buffer, const std::string& path) {
  buffer.resize(std::size_t{64} * 1024);
  // libstdc++ takes a stream buffer only before the open, MSVC's library only
  // after it, before the first read: it is offered at both points, and each
  // library ignores the offer it does not take.
  const auto size = static_cast<std::streamsize>(buffer.size());
  in.rdbuf()->pubsetbuf(buffer.data(), size);
  in.open(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return false;
  in.rdbuf()->pubsetbuf(buffer.data(), size);
  if (pathKind(path) == PathKind::directory) {
    in.close();
    return false;
  }
  return true;
}

bool readInputFile(const std::string& path, InputStorage& storage, std::string_view& text) {
  InputBuffer buffer;
  std::ifstream in;
  if (!openInput(in, buffer, path)) return false;
  const std::size_t size = readAll(in, storage, path);
  text = std::string_view(storage.get(), size);
  convertFromByteOrderMark(storage, text, path);
  return true;
}

}  // namespace brennholtzgate
