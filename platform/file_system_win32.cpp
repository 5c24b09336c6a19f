// The file system through Win32 calls (the ANSI forms, as every path we hold
// is ANSI), and the C runtime's file-status query.
#include <sys/stat.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/test_points.h"

namespace brennholtzgate {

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
// tools do, or fails otherwise; `mayPass` tells the refusals worth waiting
// for. A test can pause the run at the first refusal and release the file
// then.
template <typename Step>
bool waitingWhile(bool (*mayPass)(DWORD error), Step step) {
  constexpr int attempts = 50;
  for (int attempt = 1;; ++attempt) {
    if (step()) return true;
    if (!mayPass(GetLastError()) || attempt == attempts) return false;
    if (attempt == 1) pauseAtTestPoint(test_point::fileHeld);
    Sleep(20);
  }
}

template <typename Step>
bool waitingWhileHeld(Step step) {
  return waitingWhile(heldForAMoment, step);
}

// A hard link is refused with a sharing violation only while another
// program holds the file; access denied is what a volume without hard links
// answers under Wine (and Windows answers with other errors), and is no hold.
bool sharingViolation(DWORD error) { return error == ERROR_SHARING_VIOLATION; }

bool isExistsError(DWORD error) {
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

bool isDiskFullError(DWORD error) {
  return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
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

NewFile createLink(const std::string& existing, const std::string& name) {
  if (waitingWhile(sharingViolation,
                   [&] { return CreateHardLinkA(name.c_str(), existing.c_str(), nullptr) != 0; })) {
    return NewFile::created;
  }
  return isExistsError(GetLastError()) ? NewFile::exists : NewFile::failed;
}

NewFile createCopy(const std::string& existing, const std::string& name) {
  // Fails rather than replace a file of that name.
  if (waitingWhileHeld([&] { return CopyFileA(existing.c_str(), name.c_str(), TRUE) != 0; })) {
    return NewFile::created;
  }
  const DWORD error = GetLastError();
  if (isExistsError(error)) return NewFile::exists;
  // What a failed copy left is ours: the name was free before the copy. Wine
  // leaves a partial file, and Windows is not relied on to remove one.
  if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileA(name.c_str());
  return isDiskFullError(error) ? NewFile::notWritten : NewFile::failed;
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

}  // namespace brennholtzgate
