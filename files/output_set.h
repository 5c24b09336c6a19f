#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brennholtzgate {

// A run's generated files belong together: a list file of one run with a
// batch file of another analyses some files twice and others never. So each
// is written under a name of its own beside the file it replaces, and put in
// place only when all of them are complete.

// The name `path` is written under until its set is complete.
std::string newFileFor(const std::string& path);

// The name the file at `path` keeps while its replacement is put in place, so
// that it can be put back when a later one of the set cannot.
std::string oldFileFor(const std::string& path);

// Runs `write`, which writes every file of `paths` under its newFileFor name,
// then puts each in place of the file it replaces. When anything fails, the
// files of `paths` stay as they were, byte for byte, no new file is left,
// and the error goes on: bad_replace when a file could not be put in place.
void replaceAsOneSet(const std::vector<std::string>& paths, const std::function<void()>& write);

}  // namespace brennholtzgate
