#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brennholtzgate {

// What the run asks the operating system about its own process:
// process_win32.cpp, built into the exe only.

// The full path of the running executable, however long, as the system holds
// it (UTF-16); empty when the system does not give it.
std::wstring executablePath();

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

}  // namespace brennholtzgate
