#pragma once

#include <string>
#include <vector>

namespace brennholtzgate {

enum class PathKind { missing, file, directory };

// The file system, as the readers and writers need it: file_system_win32.cpp
// or file_system_native.cpp, whichever the build picks.

// What the C runtime's file-status query says is at `path`.
PathKind pathKind(const std::string& path);

// Whether `path` names a device (a character device, a pipe, a console)
// rather than a file on disk or a folder: reading one may never end. It costs
// an open, which under Wine is a round trip: only the readers ask.
bool isDevice(const std::string& path);

// Whether the file at `path` may be replaced: true when there is none, or
// when it is a file that is not marked read-only (which a team may do to keep
// a file as it is) and that no other program holds against being written or
// renamed over; such a file is opened for that access, without changing it.
// A file held for a moment (a virus scanner, an indexer) is waited for.
bool mayBeReplaced(const std::string& path);

// What creating a file under a new name found: `notWritten` when it was
// created but its bytes could not all be written (a full disk), and was
// removed again.
enum class NewFile { created, exists, failed, notWritten };

// Creates the empty file `path` for this run; `exists` when the name is
// taken: nothing of anyone's is ever opened, truncated or replaced.
NewFile createNewFile(const std::string& path);

// Gives the existing file `existing` the second name `name`, new like
// createNewFile's, as a hard link. Only a file that another program holds
// for a moment is waited for: any other refusal (a volume without hard
// links: FAT, some network shares) fails at once.
NewFile createLink(const std::string& existing, const std::string& name);

// Copies the existing file `existing` to the new file `name`, new like
// createNewFile's. A copy that fails after `name` was created removes it.
NewFile createCopy(const std::string& existing, const std::string& name);

// The names of the files in `folder` (ending in a separator) whose names
// match `pattern`, with "*" for any characters.
std::vector<std::string> fileNamesIn(const std::string& folder, const std::string& pattern);

// Whether `first` and `second` name one and the same existing file, by the
// identity the system reports (volume and file index on Windows, device and
// inode elsewhere): letter case, slashes, "..", short names and links do not
// hide it.
bool sameFile(const std::string& first, const std::string& second);

// Moves the file `from` to the name `to`, replacing a file of that name, in
// one step of the file system (a rename within one folder): whoever opens
// `to` finds the old file or the new one, never part of either, and never
// nothing. False when it cannot. Windows refuses to rename over a file that
// is open anywhere; a file held for a moment is waited for.
bool moveReplacing(const std::string& from, const std::string& to);

// Removes the file at `path`; false when there is none or it cannot be
// removed. A file held for a moment is waited for.
bool removeFile(const std::string& path);

// What holdForThisRun found.
enum class FolderHold { held, busy, folderMissing, failed };

// Holds `lockFile`, unshared, until the process ends, however it ends. A
// lock file this run creates is removed by the system then; a file of that
// name that was there before (another program's, or one left by a power
// failure) is only opened for reading and stays as it is. `busy` when
// another process holds it.
FolderHold holdForThisRun(const std::string& lockFile);

inline bool pathExists(const std::string& path) { return pathKind(path) != PathKind::missing; }

}  // namespace brennholtzgate
