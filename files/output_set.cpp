#include "files/output_set.h"

#include "files/errors.h"
#include "platform/file_system.h"

namespace brennholtzgate {
namespace {

void removeNewFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) removeFile(newFileFor(path));
}

// What putting one file in place has done so far, to undo it.
struct Placing {
  bool keptOld = false;  // the old file was moved to its oldFileFor name
  bool placed = false;   // the new file is at the path
};

void undo(const std::string& path, const Placing& placing) {
  if (placing.keptOld) {
    moveReplacing(oldFileFor(path), path);
  } else if (placing.placed) {
    removeFile(path);
  }
}

// The old file moves aside, so that it can be put back when a later file of
// the set cannot take its place, and the new one takes its name. The last
// file of the set needs no way back: its new file replaces the old one at
// once, two calls of the file system fewer. Each move is one step of the file
// system, so every name holds one whole file.
bool putInPlace(const std::string& path, bool last, Placing& placing) {
  if (!last && pathExists(path)) {
    if (!moveReplacing(path, oldFileFor(path))) return false;
    placing.keptOld = true;
  }
  if (!moveReplacing(newFileFor(path), path)) return false;
  placing.placed = true;
  return true;
}

}  // namespace

std::string newFileFor(const std::string& path) { return path + ".new"; }

std::string oldFileFor(const std::string& path) { return path + ".old"; }

void replaceAsOneSet(const std::vector<std::string>& paths, const std::function<void()>& write) {
  try {
    write();
  } catch (...) {
    removeNewFiles(paths);
    throw;
  }
  std::vector<Placing> placings(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (putInPlace(paths[i], i + 1 == paths.size(), placings[i])) continue;
    // Back to the old set, the last one first.
    for (std::size_t j = i + 1; j-- > 0;) undo(paths[j], placings[j]);
    removeNewFiles(paths);
    throw bad_replace(paths[i]);
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (placings[i].keptOld) removeFile(oldFileFor(paths[i]));
  }
}

}  // namespace brennholtzgate
