#pragma once

#include <string>

namespace brennholtzgate {

enum class PathKind { missing, file, directory };

// What the C runtime's file-status query says is at `path`.
PathKind pathKind(const std::string& path);

// Whether `first` and `second` name one and the same existing file, by the
// identity the system reports (volume and file index on Windows, device and
// inode elsewhere): letter case, slashes, "..", short names and links do not
// hide it. One file per platform implements it.
bool sameFile(const std::string& first, const std::string& second);

inline bool pathExists(const std::string& path) { return pathKind(path) != PathKind::missing; }

}  // namespace brennholtzgate
