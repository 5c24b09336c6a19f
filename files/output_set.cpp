#include "files/output_set.h"

#include <cstdio>

#include "files/errors.h"
#include "platform/code_pages.h"
#include "platform/file_system.h"
#include "platform/test_points.h"

namespace brennholtzgate {
namespace {

constexpr std::string_view temporaryPrefix = "_qac~";
constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::size_t temporaryDigits = 4;

// One file of the set being written.
struct SetFile {
  std::string path;       // the generated file
  std::string temporary;  // its new content, under a name of the tool's own
  std::string backup;     // a second name of the old file, the way back
  bool placed = false;    // the new content is at `path`
};

// The set of this run: one run writes one set.
std::vector<SetFile> currentSet;
// The number in the next name of the tool's own.
unsigned nextNumber = 0;

// The folder of `path`, up to and including its last separator.
std::string folderOf(const std::string& path) {
  const std::size_t backslash = findLastCharacter(path, '\\');
  const std::size_t slash = findLastCharacter(path, '/');
  std::size_t last = backslash;
  if (last == std::string::npos || (slash != std::string::npos && slash > last)) last = slash;
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string nextTemporaryName(const std::string& folder) {
  char digits[temporaryDigits + 1];
  std::snprintf(digits, sizeof digits, "%04X", nextNumber++ & 0xFFFFU);
  return folder + std::string(temporaryPrefix) + digits + std::string(temporarySuffix);
}

// Creates a file of the tool's own in `folder` with `create`, on the first
// name no file has; empty when it fails otherwise.
template <typename Create>
std::string createUnderNewName(const std::string& folder, Create create) {
  for (unsigned tried = 0; tried <= 0xFFFFU; ++tried) {
    std::string name = nextTemporaryName(folder);
    switch (create(name)) {
      case NewFile::created:
        return name;
      case NewFile::exists:
        continue;
      case NewFile::failed:
        return std::string();
    }
  }
  return std::string();
}

std::string stepName(const char* step, std::size_t index) {
  return std::string(step) + " " + std::to_string(index + 1);
}

// Removes the new files not put in place and the backups not in use.
void removeTemporaries() {
  for (SetFile& file : currentSet) {
    if (!file.placed && !file.temporary.empty()) removeFile(file.temporary);
    if (!file.backup.empty()) removeFile(file.backup);
  }
  currentSet.clear();
}

// A second name for each old file, before the first one is replaced: the way
// back when a later one cannot be. The last file needs none: nothing comes
// after it that could fail, and when its own replacement fails, its old file
// is still in place. False, the index of the file in `failed`, when one
// cannot be made.
bool makeBackups(std::size_t& failed) {
  for (std::size_t i = 0; i + 1 < currentSet.size(); ++i) {
    SetFile& file = currentSet[i];
    if (!pathExists(file.path)) continue;
    if (!stopsAtTestPoint(stepName("backup", i))) {
      file.backup = createUnderNewName(folderOf(file.path), [&](const std::string& name) {
        return createBackup(file.path, name);
      });
    }
    if (file.backup.empty()) {
      failed = i;
      return false;
    }
  }
  return true;
}

// Puts the old files back in place of the new files placed so far, the last
// one first, or removes a new file where there was none. Returns what could
// not be put back, for the error line; an old file that stays under its
// second name keeps it.
std::string putBackOldFiles() {
  std::string notPutBack;
  for (std::size_t j = currentSet.size(); j-- > 0;) {
    SetFile& file = currentSet[j];
    if (!file.placed) continue;
    if (file.backup.empty()) {
      if (!removeFile(file.path)) notPutBack += "; could not remove the new " + file.path;
    } else if (moveReplacing(file.backup, file.path)) {
      file.backup.clear();
    } else {
      notPutBack += "; the old " + file.path + " is kept as " + file.backup;
      file.backup.clear();
    }
  }
  return notPutBack;
}

[[noreturn]] void failPlacing(std::size_t failed) {
  const std::string path = currentSet[failed].path;
  const std::string notPutBack = putBackOldFiles();
  removeTemporaries();
  throw bad_replace(path, notPutBack);
}

}  // namespace

bool isTemporaryName(std::string_view fileName) {
  if (fileName.size() != temporaryPrefix.size() + temporaryDigits + temporarySuffix.size() ||
      fileName.substr(0, temporaryPrefix.size()) != temporaryPrefix ||
      fileName.substr(fileName.size() - temporarySuffix.size()) != temporarySuffix) {
    return false;
  }
  for (const char c : fileName.substr(temporaryPrefix.size(), temporaryDigits)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

void removeLeftovers(const std::string& folder, const std::string& spared) {
  const std::string pattern = std::string(temporaryPrefix) + "*" + std::string(temporarySuffix);
  for (const std::string& name : fileNamesIn(folder, pattern)) {
    if (!isTemporaryName(name)) continue;
    const std::string path = folder + name;
    if (!sameFile(path, spared)) removeFile(path);
  }
}

std::string createNewFileFor(const std::string& path) {
  for (SetFile& file : currentSet) {
    if (file.path != path || !file.temporary.empty()) continue;
    file.temporary = createUnderNewName(folderOf(path), createNewFile);
    if (file.temporary.empty()) break;
    return file.temporary;
  }
  throw bad_open(path);
}

void replaceAsOneSet(const std::vector<std::string>& paths, const std::function<void()>& write) {
  currentSet.clear();
  for (const std::string& path : paths) currentSet.push_back(SetFile{path, {}, {}, false});
  try {
    write();
  } catch (...) {
    removeTemporaries();
    throw;
  }
  std::size_t failed = 0;
  for (std::size_t i = 0; i < currentSet.size(); ++i) {
    if (currentSet[i].temporary.empty()) failPlacing(i);
  }
  if (!makeBackups(failed)) failPlacing(failed);
  for (std::size_t i = 0; i < currentSet.size(); ++i) {
    SetFile& file = currentSet[i];
    if (stopsAtTestPoint(stepName("place", i)) || !moveReplacing(file.temporary, file.path)) {
      failPlacing(i);
    }
    file.placed = true;
  }
  // The backups are not needed any more; one that cannot be removed now is a
  // leftover the next run removes.
  for (std::size_t i = 0; i < currentSet.size(); ++i) {
    SetFile& file = currentSet[i];
    if (file.backup.empty()) continue;
    if (!stopsAtTestPoint(stepName("remove", i))) removeFile(file.backup);
    file.backup.clear();
  }
  currentSet.clear();
}

}  // namespace brennholtzgate
