// The native build has no code pages: text passes through as the bytes it is,
// and there is no console to convert for. Where Unicode must become narrow
// text (an input file with a byte order mark), the native build stands for a
// system whose ANSI code page is Latin-1, the one consoleText assumes too: the
// readers' handling of the marks is then tested natively, and the real
// conversions on Windows. Only what the portable code calls is here; the entry
// point and its Win32 calls are built for Windows alone.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <utility>

#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/test_points.h"

namespace brennholtzgate {
namespace {

// Appends the Latin-1 byte of `codePoint`; false when Latin-1 lacks it.
bool appendLatin1(std::string& text, unsigned long codePoint) {
  if (codePoint > 0xFF) return false;
  text += static_cast<char>(codePoint);
  return true;
}

// The Latin-1 text of UTF-8 `text`, a '?' for each character Latin-1 lacks
// and for each byte that starts no valid character; `exact` tells whether
// there was none.
std::string latin1FromUtf8(std::string_view text, bool& exact) {
  std::string converted;
  exact = true;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const bool trailFollows =
        at + 1 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80;
    // Only what Latin-1 holds converts: ASCII, and the two-byte forms C2 80
    // to C3 BF.
    if (lead < 0x80) {
      converted += static_cast<char>(lead);
      ++at;
    } else if ((lead == 0xC2 || lead == 0xC3) && trailFollows) {
      converted += static_cast<char>(((lead & 0x1FU) << 6) |
                                     (static_cast<unsigned char>(text[at + 1]) & 0x3FU));
      at += 2;
    } else {
      converted += '?';
      exact = false;
      ++at;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
  }
  return converted;
}

// The same for UTF-16; a surrogate pair is one character.
std::string latin1FromUtf16(std::string_view text, bool bigEndian, bool& exact) {
  std::string converted;
  exact = text.size() % 2 == 0;
  bool afterHighSurrogate = false;
  for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
    const unsigned long first = static_cast<unsigned char>(text[at]);
    const unsigned long second = static_cast<unsigned char>(text[at + 1]);
    const unsigned long unit = bigEndian ? (first << 8U) | second : (second << 8U) | first;
    const bool lowSurrogate = unit >= 0xDC00 && unit <= 0xDFFF;
    if (!(lowSurrogate && afterHighSurrogate) && !appendLatin1(converted, unit)) {
      converted += '?';
      exact = false;
    }
    afterHighSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
  }
  if (text.size() % 2 != 0) converted += '?';
  return converted;
}

std::string latin1FromUnicode(std::string_view text, UnicodeEncoding encoding, bool& exact) {
  if (encoding == UnicodeEncoding::utf8) return latin1FromUtf8(text, exact);
  return latin1FromUtf16(text, encoding == UnicodeEncoding::utf16be, exact);
}

}  // namespace

std::string ansiWithStandInsFromUnicode(std::string_view text, UnicodeEncoding encoding) {
  bool exact = true;
  return latin1FromUnicode(text, encoding, exact);
}

std::optional<std::string> ansiToOem(std::string_view text) { return std::string(text); }

std::optional<std::string> ansiFromUnicode(std::string_view text, UnicodeEncoding encoding) {
  bool exact = true;
  std::string converted = latin1FromUnicode(text, encoding, exact);
  if (!exact) return std::nullopt;
  return converted;
}

std::optional<std::string> ansiFromWide(std::wstring_view wide) {
  std::string text;
  for (const wchar_t c : wide) {
    if (!appendLatin1(text, static_cast<unsigned long>(c))) return std::nullopt;
  }
  return text;
}

std::string ansiForMessage(std::wstring_view wide) {
  std::string text;
  for (const wchar_t c : wide) {
    if (!appendLatin1(text, static_cast<unsigned long>(c))) text += '?';
  }
  return text;
}

std::size_t ansiCharacterLength(char /*lead*/) { return 1; }

bool isValidAnsi(std::string_view /*text*/) { return true; }

unsigned ansiCodePage() { return 0; }

unsigned oemCodePage() { return 0; }

bool standardOutputIsConsole() { return false; }

void bufferStandardOutput() {}

std::wstring consoleText(std::string_view line) {
  std::wstring text;
  for (const char c : line) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  text += L"\r\n";
  return text;
}

bool writeConsoleLine(std::string_view /*line*/) { return false; }

bool writeWideConsoleLine(std::wstring_view /*line*/) { return false; }

PathKind pathKind(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return PathKind::missing;
  return S_ISDIR(status.st_mode) ? PathKind::directory : PathKind::file;
}

bool isDevice(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool mayBeReplaced(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return errno == ENOENT;
  if (S_ISDIR(status.st_mode) || (status.st_mode & S_IWUSR) == 0) return false;
  // As Windows' read-only attribute, the write permission holds for root too;
  // an immutable file refuses the open.
  const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  close(file);
  return true;
}

namespace {

NewFile newFileResult(int result) {
  if (result >= 0) return NewFile::created;
  return errno == EEXIST ? NewFile::exists : NewFile::failed;
}

NewFile copyToNewFile(const std::string& existing, const std::string& backup) {
  const int from = open(existing.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return NewFile::failed;
  const int to = open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (to < 0) {
    const NewFile result = newFileResult(to);
    close(from);
    return result;
  }
  char block[65536];
  bool copied = true;
  for (ssize_t got; copied && (got = read(from, block, sizeof block)) != 0;) {
    copied = got > 0 && write(to, block, static_cast<std::size_t>(got)) == got;
  }
  close(from);
  if (close(to) != 0 || !copied) {
    unlink(backup.c_str());
    return NewFile::failed;
  }
  return NewFile::created;
}

std::function<bool(const std::string&)> testPointHandler;

}  // namespace

NewFile createNewFile(const std::string& path) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const NewFile result = newFileResult(file);
  if (file >= 0) close(file);
  return result;
}

NewFile createBackup(const std::string& existing, const std::string& backup) {
  if (link(existing.c_str(), backup.c_str()) == 0) return NewFile::created;
  if (errno == EEXIST) return NewFile::exists;
  return copyToNewFile(existing, backup);
}

std::vector<std::string> fileNamesIn(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* const directory = opendir(folder.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory)) {
    if (fnmatch(pattern.c_str(), entry->d_name, 0) != 0) continue;
    if (pathKind(folder + entry->d_name) == PathKind::file) names.emplace_back(entry->d_name);
  }
  closedir(directory);
  return names;
}

bool stopsAtTestPoint(const std::string& point) {
  return testPointHandler && testPointHandler(point);
}

void setTestPointHandler(std::function<bool(const std::string& point)> handler) {
  testPointHandler = std::move(handler);
}

bool sameFile(const std::string& first, const std::string& second) {
  struct stat firstStatus {};
  struct stat secondStatus {};
  if (stat(first.c_str(), &firstStatus) != 0 || stat(second.c_str(), &secondStatus) != 0) {
    return false;
  }
  return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
}

bool moveReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

}  // namespace brennholtzgate
