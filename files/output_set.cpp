#include "files/output_set.h"

#include <cstdio>
#include <optional>

#include "files/errors.h"
#include "files/output_file.h"
#include "platform/code_pages.h"
#include "platform/file_system.h"
#include "platform/test_points.h"

namespace brennholtzgate {
namespace {

constexpr std::string_view temporaryPrefix = "_qac~";
constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::size_t temporaryDigits = 4;

// The folder of `path`, up to and including its last separator.
std::string folderOf(const std::string& path) {
  const std::size_t backslash = findLastCharacter(path, '\\');
  const std::size_t slash = findLastCharacter(path, '/');
  std::size_t last = backslash;
  if (last == std::string::npos || (slash != std::string::npos && slash > last)) last = slash;
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string nextTemporaryName(OutputSet& set, const std::string& folder) {
  char digits[temporaryDigits + 1];
  std::snprintf(digits, sizeof digits, "%04X", set.nextNumber++ & 0xFFFFU);
  return folder + std::string(temporaryPrefix) + digits + std::string(temporarySuffix);
}

// Creates a file of the tool's own in `folder` with `create`, on the first
// name no file has, and returns what it found there. `name` is each name
// tried, so that the caller knows of a file `create` left when it failed.
template <typename Create>
NewFile createUnderNewName(OutputSet& set, const std::string& folder, std::string& name,
                           Create create) {
  for (unsigned tried = 0; tried <= 0xFFFFU; ++tried) {
    name = nextTemporaryName(set, folder);
    const NewFile result = create(name);
    if (result != NewFile::exists) return result;
  }
  name.clear();
  return NewFile::failed;
}

// Removes the new files not put in place and the backups not in use.
// Returns, for the error line, what could not be removed: a file another
// program holds stays, and the next run removes it.
std::string removeTemporaries(OutputSet& set) {
  std::string stays;
  const auto remove = [&](const std::string& name) {
    if (pathExists(name) && !removeFile(name)) {
      stays += "; could not remove " + name + ", the next run removes it";
    }
  };
  for (SetFile& file : set.files) {
    if (!file.placed && !file.temporary.empty()) remove(file.temporary);
    if (!file.backup.empty()) remove(file.backup);
    file.temporary.clear();
    file.backup.clear();
  }
  return stays;
}

// A second name for `file`'s old file: a hard link, which costs no copy, or,
// once the folder refused one (FAT, some network shares), a copy. Its name
// is the file's backup before the copy starts, so that a failure removes
// what the copy left.
NewFile makeBackup(OutputSet& set, SetFile& file) {
  const std::string folder = folderOf(file.path);
  if (!set.copiesBackups) {
    const NewFile linked =
        createUnderNewName(set, folder, file.backup,
                           [&](const std::string& name) { return createLink(file.path, name); });
    if (linked == NewFile::created) return linked;
    file.backup.clear();
    set.copiesBackups = true;
  }
  return createUnderNewName(set, folder, file.backup,
                            [&](const std::string& name) { return createCopy(file.path, name); });
}

// A second name for each old file, before the first one is replaced: the way
// back when a later one cannot be. The last file needs none: nothing comes
// after it that could fail, and when its own replacement fails, its old file
// is still in place. The index of the file whose backup failed, and how.
struct BackupFailure {
  std::size_t index;
  NewFile result;
};

std::optional<BackupFailure> makeBackups(OutputSet& set) {
  for (std::size_t i = 0; i + 1 < set.files.size(); ++i) {
    SetFile& file = set.files[i];
    if (!pathExists(file.path)) continue;
    const NewFile result = failsAtTestPoint(test_point::ofFile(test_point::backup, i))
                               ? NewFile::failed
                               : makeBackup(set, file);
    if (result != NewFile::created) return BackupFailure{i, result};
  }
  return std::nullopt;
}

// Puts the old files back in place of the new files placed so far, the last
// one first, or removes a new file where there was none. Returns what could
// not be put back, for the error line; an old file that stays under its
// second name keeps it.
std::string putBackOldFiles(OutputSet& set) {
  std::string notPutBack;
  for (std::size_t j = set.files.size(); j-- > 0;) {
    SetFile& file = set.files[j];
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

[[noreturn]] void failPlacing(OutputSet& set, std::size_t failed) {
  const std::string path = set.files[failed].path;
  std::string notPutBack = putBackOldFiles(set);
  notPutBack += removeTemporaries(set);
  throw bad_replace(path, notPutBack);
}

// A backup copy that could not be written (a full disk): nothing was placed
// yet, and the error names the copy, whose write failed, and what it was.
[[noreturn]] void failBackupCopy(OutputSet& set, std::size_t failed) {
  const SetFile file = set.files[failed];
  const std::string stays = removeTemporaries(set);
  throw bad_write(file.backup, " (a copy of " + file.path + ", removed again)" + stays);
}

}  // namespace

OutputSet outputSetOf(const std::vector<std::string>& paths) {
  OutputSet set;
  for (const std::string& path : paths) set.files.push_back(SetFile{path, {}, {}, false});
  return set;
}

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

std::string createNewFileFor(OutputSet& set, const std::string& path) {
  for (SetFile& file : set.files) {
    if (file.path != path || !file.temporary.empty()) continue;
    std::string name;
    if (createUnderNewName(set, folderOf(path), name, createNewFile) != NewFile::created) break;
    file.temporary = name;
    return file.temporary;
  }
  throw openFailure(path);
}

void replaceAsOneSet(OutputSet& set, const std::function<void()>& write) {
  try {
    write();
  } catch (...) {
    removeTemporaries(set);
    throw;
  }
  for (std::size_t i = 0; i < set.files.size(); ++i) {
    if (set.files[i].temporary.empty()) failPlacing(set, i);
  }
  if (const auto failure = makeBackups(set)) {
    if (failure->result == NewFile::notWritten) failBackupCopy(set, failure->index);
    failPlacing(set, failure->index);
  }
  for (std::size_t i = 0; i < set.files.size(); ++i) {
    SetFile& file = set.files[i];
    if (failsAtTestPoint(test_point::ofFile(test_point::place, i)) ||
        !moveReplacing(file.temporary, file.path)) {
      failPlacing(set, i);
    }
    file.placed = true;
  }
  // The backups are not needed any more; one that cannot be removed now is a
  // leftover the next run removes.
  for (std::size_t i = 0; i < set.files.size(); ++i) {
    SetFile& file = set.files[i];
    if (file.backup.empty()) continue;
    if (!failsAtTestPoint(test_point::ofFile(test_point::removeBackup, i))) {
      removeFile(file.backup);
    }
    file.backup.clear();
  }
}

}  // namespace brennholtzgate
