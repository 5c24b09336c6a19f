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

// Whether `fileName` (without its folder) is one of the tool's own names.
bool isTemporaryName(std::string_view fileName);

// Removes the files of the tool's own names from `folder` (ending in a
// separator), which a killed run left; never `spared` (the project file),
// under whatever name. Only a run that holds the folder may call it.
void removeLeftovers(const std::string& folder, const std::string& spared);

// Creates the new, empty file that `path`, a file of the set replaceAsOneSet
// is writing, is written under, and returns its name. Raises bad_open,
// naming `path`, when it cannot.
std::string createNewFileFor(const std::string& path);

// Runs `write`, which writes every file of `paths` (all in one folder) under
// the name createNewFileFor gives, then puts each in place of the file it
// replaces: each name in one step, so that it always holds a whole file, the
// old or the new. When anything fails, the files of `paths` are put back as
// they were, byte for byte, the tool's own files are removed, and the error
// goes on: bad_replace when a file could not be put in place, saying where
// an old file is kept that could not be put back.
void replaceAsOneSet(const std::vector<std::string>& paths, const std::function<void()>& write);

}  // namespace brennholtzgate
