#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brennholtzgate {

// A run's generated files belong together: a list file of one run with a
// batch file of another analyses some files twice and others never. So each
// is written under a temporary name of the tool's own beside the file it
// replaces, and put in place only when all of them are complete.
//
// The tool's own names are "_qac~" with four hexadecimal digits and ".tmp":
// no longer than any generated name, so that a folder deep enough to hold the
// generated files holds them too, and recognisable, so that a run removes
// what a killed run left. No other file is ever opened for writing, moved or
// removed.

// One file of a set.
struct SetFile {
  std::string path;       // the generated file
  std::string temporary;  // its new content, under a name of the tool's own
  std::string backup;     // a second name of the old file, the way back
  bool placed = false;    // the new content is at `path`
};

// The files one run writes and puts in place together, and what the run
// learns of their folder on the way. The run makes it, hands it to each
// writer and to replaceAsOneSet; nothing of it outlives the run.
struct OutputSet {
  std::vector<SetFile> files;
  // The number in the next name of the tool's own that this set tries.
  unsigned nextNumber = 0;
  // The folder refused a hard link: the old files get copies as second names.
  bool copiesBackups = false;
};

// A new set of the files `paths`, all in one folder, in the order they are
// put in place.
OutputSet outputSetOf(const std::vector<std::string>& paths);

// Whether `fileName` (without its folder) is one of the tool's own names.
bool isTemporaryName(std::string_view fileName);

// Removes the files of the tool's own names from `folder` (ending in a
// separator), which a killed run left; never `spared` (the project file),
// under whatever name. Only a run that holds the folder may call it.
void removeLeftovers(const std::string& folder, const std::string& spared);

// Creates the new, empty file that `path`, a file of `set`, is written
// under, and returns its name. Raises bad_open, naming `path` and where it
// can why (openFailure), when it cannot.
std::string createNewFileFor(OutputSet& set, const std::string& path);

// Runs `write`, which writes every file of `set` under the name
// createNewFileFor gives, then puts each in place of the file it replaces:
// each name in one step, so that it always holds a whole file, the old or the
// new. When anything fails, the files of the set are put back as they were,
// byte for byte, the tool's own files are removed, and the error goes on:
// bad_replace when a file could not be put in place, saying where an old file
// is kept that could not be put back and which file of the tool's own could
// not be removed; bad_write, naming the second name, when the copy of an old
// file could not be written (a full disk).
void replaceAsOneSet(OutputSet& set, const std::function<void()>& write);

}  // namespace brennholtzgate
