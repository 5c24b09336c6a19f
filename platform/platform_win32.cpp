#include <sys/stat.h>
#include <windows.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/narrowing_flags.h"
#include "platform/process.h"
#include "platform/test_points.h"

namespace brennholtzgate {

std::wstring executablePath() {
  // The wide form, grown until it fits: GetModuleFileNameA would cut a deep
  // path short, and would hand back a best-fit copy of a folder whose name the
  // ANSI code page cannot hold, naming a folder that does not exist. Starting
  // small keeps the growing path the everyday one.
  std::wstring path(64, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) return std::wstring();
    if (length < size) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::optional<std::string> fullPathOf(std::wstring argument) {
  // The argument and the current folder it may be relative to must both come
  // through to ANSI unchanged, or the path named is another one. The limit of
  // 260 characters is kept on purpose: a longer argument is reported as "Path
  // not correct", as users know it; counted in ANSI bytes too, as the ANSI
  // call counted them.
  if (!ansiFromWide(argument)) return std::nullopt;
  std::array<wchar_t, MAX_PATH> buffer{};
  if (_wfullpath(buffer.data(), argument.c_str(), buffer.size()) == nullptr) return std::nullopt;
  auto fullPath = ansiFromWide(buffer.data());
  if (!fullPath || fullPath->size() >= MAX_PATH) return std::nullopt;
  return fullPath;
}

PathKind pathKind(const std::string& path) {
  struct _stat64 status {};
  if (_stat64(path.c_str(), &status) != 0) return PathKind::missing;
  return (status.st_mode & _S_IFDIR) != 0 ? PathKind::directory : PathKind::file;
}

namespace {

// A handle to the file at `path` for no access but its identity, so that a
// file another program holds open is still seen.
HANDLE openForIdentity(const std::string& path) {
  return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Whether two open files are one, by their volume and 128-bit file ID
// (FileIdInfo, Windows 8 and later: on ReFS the older 64-bit file index is not
// unique); where the file system does not give it, by the older volume serial
// and file index.
bool sameIdentity(HANDLE first, HANDLE second) {
  FILE_ID_INFO firstId{};
  FILE_ID_INFO secondId{};
  if (GetFileInformationByHandleEx(first, FileIdInfo, &firstId, sizeof firstId) &&
      GetFileInformationByHandleEx(second, FileIdInfo, &secondId, sizeof secondId)) {
    return firstId.VolumeSerialNumber == secondId.VolumeSerialNumber &&
           std::memcmp(&firstId.FileId, &secondId.FileId, sizeof firstId.FileId) == 0;
  }
  BY_HANDLE_FILE_INFORMATION firstInformation{};
  BY_HANDLE_FILE_INFORMATION secondInformation{};
  if (!GetFileInformationByHandle(first, &firstInformation) ||
      !GetFileInformationByHandle(second, &secondInformation)) {
    return false;
  }
  return firstInformation.dwVolumeSerialNumber == secondInformation.dwVolumeSerialNumber &&
         firstInformation.nFileIndexHigh == secondInformation.nFileIndexHigh &&
         firstInformation.nFileIndexLow == secondInformation.nFileIndexLow;
}

}  // namespace

bool isDevice(const std::string& path) {
  // A name the system takes for a device ("CON", "PRN", "LPT1", "COM9",
  // "CONIN$", on older Windows "con.txt" too) becomes "\\.\" and the
  // device's name in the full path: no file, whether it opens here or not
  // (the console would be read until the user ends it; Wine opens none).
  if (path.rfind("\\\\.\\", 0) == 0 && path.find('\\', 4) == std::string::npos) return true;
  // The runtime's file-status query fails for "NUL", a pipe or, under Wine, a
  // host's device, or calls it a file: the system's file type tells.
  const HANDLE file = openForIdentity(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type != FILE_TYPE_DISK;
}

bool sameFile(const std::string& first, const std::string& second) {
  // One file has one size: files of different sizes are different files, and
  // telling so needs no handle, which under Wine costs a round trip each.
  WIN32_FILE_ATTRIBUTE_DATA firstData{};
  WIN32_FILE_ATTRIBUTE_DATA secondData{};
  if (!GetFileAttributesExA(first.c_str(), GetFileExInfoStandard, &firstData) ||
      !GetFileAttributesExA(second.c_str(), GetFileExInfoStandard, &secondData) ||
      firstData.nFileSizeHigh != secondData.nFileSizeHigh ||
      firstData.nFileSizeLow != secondData.nFileSizeLow) {
    return false;
  }
  const HANDLE firstFile = openForIdentity(first);
  if (firstFile == INVALID_HANDLE_VALUE) return false;
  const HANDLE secondFile = openForIdentity(second);
  const bool same = secondFile != INVALID_HANDLE_VALUE && sameIdentity(firstFile, secondFile);
  if (secondFile != INVALID_HANDLE_VALUE) CloseHandle(secondFile);
  CloseHandle(firstFile);
  return same;
}

namespace {

// Whether a step refused with `error` may succeed in a moment: on Windows a
// virus scanner or an indexer opens a newly written file for a moment, and
// a rename or delete fails meanwhile with a sharing violation, or with
// access denied while a deletion is pending.
bool heldForAMoment(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

// Runs `step` until it succeeds or was refused for about a second, as build
// tools do, or fails otherwise. A test can stop the run at the first refusal
// and release the file then.
template <typename Step>
bool waitingWhileHeld(Step step) {
  constexpr int attempts = 50;
  for (int attempt = 1;; ++attempt) {
    if (step()) return true;
    if (!heldForAMoment(GetLastError()) || attempt == attempts) return false;
    if (attempt == 1) stopsAtTestPoint("held");
    Sleep(20);
  }
}

}  // namespace

bool mayBeReplaced(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) return false;
  // The access that writing and renaming over the file need: a program that
  // holds it without sharing them refuses this open, as it would refuse
  // the rename once the new files are written.
  return waitingWhileHeld([&] {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE | DELETE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
  });
}

NewFile createNewFile(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return NewFile::created;
  }
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::exists
                                                                     : NewFile::failed;
}

NewFile createBackup(const std::string& existing, const std::string& backup) {
  if (waitingWhileHeld(
          [&] { return CreateHardLinkA(backup.c_str(), existing.c_str(), nullptr) != 0; })) {
    return NewFile::created;
  }
  DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return NewFile::exists;
  // A volume without hard links (FAT, some network shares): a copy, which
  // also fails rather than replace a file of that name.
  if (waitingWhileHeld([&] { return CopyFileA(existing.c_str(), backup.c_str(), TRUE) != 0; })) {
    return NewFile::created;
  }
  error = GetLastError();
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? NewFile::exists
                                                                     : NewFile::failed;
}

std::vector<std::string> fileNamesIn(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      names.emplace_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

bool moveReplacing(const std::string& from, const std::string& to) {
  // Within one folder this is a rename, which the file system does in one
  // step. Write-through: the call returns once the new name is on the disk.
  return waitingWhileHeld([&] {
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
}

bool removeFile(const std::string& path) {
  return waitingWhileHeld([&] { return DeleteFileA(path.c_str()) != 0; });
}

namespace {

// Opens the lock file of a folder for this run: one it creates is removed by
// the system when the process ends; one that is there already is another
// program's or a leftover of a power failure, and is only read.
HANDLE openLockFile(const std::string& lockFile) {
  const HANDLE created =
      CreateFileA(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (created != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return created;
  return CreateFileA(lockFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

FolderHold holdForThisRun(const std::string& lockFile) {
  // Shared with no one: another process's open fails with a sharing violation
  // for as long as this handle lives. It is never closed: the system closes
  // it when the process ends, also when the process is killed.
  constexpr int attempts = 10;
  for (int attempt = 1;; ++attempt) {
    if (openLockFile(lockFile) != INVALID_HANDLE_VALUE) return FolderHold::held;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return FolderHold::busy;
    if (error == ERROR_PATH_NOT_FOUND) return FolderHold::folderMissing;
    // The file of a run that has just ended is refused for a moment while its
    // deletion is pending, or gone between the two opens; a folder we may not
    // write to stays refused.
    const bool passing = error == ERROR_ACCESS_DENIED || error == ERROR_FILE_NOT_FOUND;
    if (!passing || attempt == attempts) return FolderHold::failed;
    Sleep(20);
  }
}

bool stopsAtTestPoint(const std::string& point) {
  const char* const wanted = std::getenv("BRENNHOLTZGATE_TEST_POINT");
  const char* const file = std::getenv("BRENNHOLTZGATE_TEST_POINT_FILE");
  if (wanted == nullptr || file == nullptr || point != wanted) return false;
  const HANDLE signal =
      CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (signal == INVALID_HANDLE_VALUE) return false;
  CloseHandle(signal);
  while (GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES) Sleep(10);
  return false;
}

namespace {

std::string versionString(const void* block, const char* subBlock) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block, subBlock, &value, &length) || value == nullptr) return std::string();
  return std::string(static_cast<const char*>(value));
}

}  // namespace

bool readVersionResource(const std::string& file, std::uint32_t& fileVersionMostSignificant,
                         std::string& originalFilename, std::string& legalNotice) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
  if (size == 0) return false;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, block.data())) return false;

  void* fixed = nullptr;
  UINT fixedLength = 0;
  if (!VerQueryValueA(block.data(), "\\", &fixed, &fixedLength) || fixed == nullptr ||
      fixedLength < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  fileVersionMostSignificant = static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
  legalNotice = versionString(block.data(), "\\StringFileInfo\\040904b0\\LegalCopyright");
  originalFilename = versionString(block.data(), "\\StringFileInfo\\040904b0\\OriginalFilename");
  return true;
}

namespace {

// `text` in UTF-16, from `codePage`. With `strict`, a byte sequence the code
// page does not define gives nullopt instead of a stand-in.
std::optional<std::wstring> wideFrom(UINT codePage, std::string_view text, bool strict) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) return std::nullopt;
  const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

std::optional<std::wstring> wideFromAnsi(std::string_view text, bool strict) {
  return wideFrom(CP_ACP, text, strict);
}

// The code page the system means by `codePage`: CP_ACP and CP_OEMCP
// resolved, so that the flags fit the page the call converts to.
UINT resolvedCodePage(UINT codePage) {
  if (codePage == CP_ACP) return GetACP();
  if (codePage == CP_OEMCP) return GetOEMCP();
  return codePage;
}

// `wide` in `codePage`, character for character. With `strict`, nullopt when
// the code page lacks a character (no best fit: a near character would name
// another file); otherwise such a character becomes the code page's stand-in.
std::optional<std::string> narrowFrom(std::wstring_view wide, UINT codePage, bool strict) {
  if (wide.empty()) return std::string();
  if (wide.size() > INT_MAX) return std::nullopt;
  const UINT page = resolvedCodePage(codePage);
  const NarrowingFlags narrowing = narrowingFlags(page, strict);
  BOOL usedDefault = FALSE;
  BOOL* const usedDefaultFlag = narrowing.reportsMissing ? &usedDefault : nullptr;
  const int wideLength = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(page, narrowing.flags, wide.data(), wideLength, nullptr, 0,
                                         nullptr, usedDefaultFlag);
  if (length == 0 || usedDefault) return std::nullopt;
  std::string converted(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(page, narrowing.flags, wide.data(), wideLength, converted.data(), length,
                      nullptr, nullptr);
  return converted;
}

// UTF-16 in the byte order `encoding` names, as the system's wide text.
std::optional<std::wstring> wideFromUtf16(std::string_view text, UnicodeEncoding encoding) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::wstring wide(text.size() / 2, L'\0');
  const bool bigEndian = encoding == UnicodeEncoding::utf16be;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto first = static_cast<unsigned char>(text[2 * i]);
    const auto second = static_cast<unsigned char>(text[2 * i + 1]);
    wide[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return wide;
}

}  // namespace

std::optional<std::string> ansiFromUnicode(std::string_view text, UnicodeEncoding encoding) {
  const auto wide = encoding == UnicodeEncoding::utf8 ? wideFrom(CP_UTF8, text, true)
                                                      : wideFromUtf16(text, encoding);
  if (!wide) return std::nullopt;
  return narrowFrom(*wide, CP_ACP, true);
}

std::string ansiWithStandInsFromUnicode(std::string_view text, UnicodeEncoding encoding) {
  std::wstring wide;
  if (encoding == UnicodeEncoding::utf8) {
    // Not strict: a sequence that is not UTF-8 becomes U+FFFD.
    wide = wideFrom(CP_UTF8, text, false).value_or(std::wstring());
  } else {
    const bool odd = text.size() % 2 != 0;
    wide = wideFromUtf16(text.substr(0, text.size() - (odd ? 1 : 0)), encoding).value_or(L"");
    if (odd) wide += L'\xFFFD';
  }
  return narrowFrom(wide, CP_ACP, false).value_or(std::string());
}

std::optional<std::string> ansiFromWide(std::wstring_view wide) {
  return narrowFrom(wide, CP_ACP, true);
}

std::string ansiForMessage(std::wstring_view wide) {
  return narrowFrom(wide, CP_ACP, false).value_or(std::string());
}

std::optional<std::string> ansiToOem(std::string_view text) {
  if (GetACP() == GetOEMCP()) return std::string(text);
  const auto wide = wideFromAnsi(text, true);
  if (!wide) return std::nullopt;
  return narrowFrom(*wide, GetOEMCP(), true);
}

bool isValidAnsi(std::string_view text) { return wideFromAnsi(text, true).has_value(); }

std::size_t ansiCharacterLength(char lead) {
  static const bool utf8 = GetACP() == CP_UTF8;
  const auto byte = static_cast<unsigned char>(lead);
  if (!utf8) return IsDBCSLeadByte(byte) ? 2 : 1;
  // A byte that begins no UTF-8 character stands alone: text that is not
  // valid UTF-8 is refused where it is used.
  if (byte >= 0xC2 && byte <= 0xDF) return 2;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  return 1;
}

unsigned ansiCodePage() { return GetACP(); }

unsigned oemCodePage() { return GetOEMCP(); }

bool standardOutputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void bufferStandardOutput() { std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{64} * 1024); }

namespace {

bool writeConsoleText(const std::wstring& text) {
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  const wchar_t* next = text.data();
  std::size_t left = text.size();
  // One call for every line of ours; the loop only takes up a console that
  // writes a long line in parts.
  while (left > 0) {
    DWORD written = 0;
    const DWORD count = left > 0x10000 ? 0x10000 : static_cast<DWORD>(left);
    if (!WriteConsoleW(console, next, count, &written, nullptr) || written == 0) {
      // Nothing shown: the caller writes the bytes instead. Part of it shown:
      // writing it again would show it twice.
      return next != text.data();
    }
    next += written;
    left -= written;
  }
  return true;
}

}  // namespace

std::wstring consoleText(std::string_view line) {
  // Not strict: a console line shows what it can rather than nothing.
  std::wstring text = wideFromAnsi(line, false).value_or(std::wstring());
  text += L"\r\n";
  return text;
}

bool writeConsoleLine(std::string_view line) { return writeConsoleText(consoleText(line)); }

bool writeWideConsoleLine(std::wstring_view line) {
  std::wstring text(line);
  text += L"\r\n";
  return writeConsoleText(text);
}

}  // namespace brennholtzgate
