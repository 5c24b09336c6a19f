#pragma once

#include <string>

namespace brennholtzgate {

enum class PathKind { missing, file, directory };

// The file system, as the readers and writers need it. One file per platform
// implements it (platform_*.cpp); the build picks the file.

// What the C runtime's file-status query says is at `path`.
PathKind pathKind(const std::string& path);

// Whether `path` names a device (a character device, a pipe, a console)
// rather than a file on disk or a folder: reading one may never end. It costs
// an open, which under Wine is a round trip: only the readers ask.
bool isDevice(const std::string& path);

// Whether the file-status query shows the file at `path` as writable: false
// for a file marked read-only (on Windows also for the administrator, who
// could open it for writing where the file system allows).
bool pathIsWritable(const std::string& path);

// Whether `first` and `second` name one and the same existing file, by the
// identity the system reports (volume and file index on Windows, device and
// inode elsewhere): letter case, slashes, "..", short names and links do not
// hide it.
bool sameFile(const std::string& first, const std::string& second);

// Moves the file `from` to the name `to`, replacing a file of that name, in
// one step of the file system (a rename within one folder): whoever opens
// `to` finds the old file or the new one, never part of either. False when
// it cannot.
bool moveReplacing(const std::string& from, const std::string& to);

// Removes the file at `path`; false when there is none or it cannot be
// removed.
bool removeFile(const std::string& path);

// What holdForThisRun found.
enum class FolderHold { held, busy, folderMissing, failed };

// Creates `lockFile` and holds it, unshared, until the process ends, however
// it ends; the system then removes it. `busy` when another process holds it.
FolderHold holdForThisRun(const std::string& lockFile);

inline bool pathExists(const std::string& path) { return pathKind(path) != PathKind::missing; }

}  // namespace brennholtzgate
