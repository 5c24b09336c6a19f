#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brennholtzgate {

// The few calls into the operating system that the run needs. One file per
// platform implements them; the build picks the file.

// The full path of the running executable, however long. Raises
// bad_program_path when the ANSI code page cannot hold it.
std::string executablePath();

// `argument` made absolute against the current folder, nothing tested for
// existence; nullopt when the result would not fit in 260 characters, the
// system rejects the argument, or the ANSI code page cannot hold the argument
// or its full path.
std::optional<std::string> fullPathOf(std::wstring argument);

// Reads the version resource of the program file `file`. Returns false when
// it has none (nothing else is set then); otherwise sets the most significant
// 32 bits of its file version, and its U.S. English "OriginalFilename" and
// "LegalCopyright" values, left empty when missing.
bool readVersionResource(const std::string& file, std::uint32_t& fileVersionMostSignificant,
                         std::string& originalFilename, std::string& legalNotice);

// What holdForThisRun found.
enum class FolderHold { held, busy, folderMissing, failed };

// Creates `lockFile` and holds it, unshared, until the process ends, however
// it ends; the system then removes it. `busy` when another process holds it.
FolderHold holdForThisRun(const std::string& lockFile);

}  // namespace brennholtzgate
