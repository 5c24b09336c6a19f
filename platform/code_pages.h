#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brennholtzgate {

// Every text we hold is in the system's ANSI code page. Two readers see it in
// another one: the command interpreter reads a batch file in the console's
// code page, by default the OEM code page (850 on a German Windows, 437 in
// the US), and a console shows bytes in its own output code page. These calls
// carry text across; code_pages_win32.cpp implements them, and
// code_pages_native.cpp, for a system without code pages, passes text through
// unchanged.

// `text` converted from the ANSI to the OEM code page, character for
// character; nullopt when the OEM code page lacks one of its characters (no
// best fit: a near character would name another file) or when `text` is not
// valid in the ANSI code page.
std::optional<std::string> ansiToOem(std::string_view text);

// The Unicode encodings an input file can announce with a byte order mark.
enum class UnicodeEncoding { utf8, utf16le, utf16be };

// `text`, in `encoding` and without its byte order mark, converted to the
// ANSI code page; nullopt when it is not valid in `encoding` or the ANSI code
// page lacks one of its characters (no best fit).
std::optional<std::string> ansiFromUnicode(std::string_view text, UnicodeEncoding encoding);

// The same, never failing: a character the ANSI code page lacks, and a byte
// sequence not valid in `encoding`, become the code page's stand-in
// character (no best fit).
std::string ansiWithStandInsFromUnicode(std::string_view text, UnicodeEncoding encoding);

// A path the system gave in UTF-16, in the ANSI code page; nullopt when the
// ANSI code page lacks one of its characters (no best fit: a near character
// would name another folder).
std::optional<std::string> ansiFromWide(std::wstring_view wide);

// The same for a message only: a character the ANSI code page lacks becomes
// the code page's stand-in character.
std::string ansiForMessage(std::wstring_view wide);

// How many bytes the character that `text`, which begins with a byte above
// ASCII, begins with has in the ANSI code page: a character is a whole valid
// byte sequence of the code page, and any other byte is one of its own. In
// 932 (Japanese), 936, 949 and 950 a lead byte and a byte that makes a
// character with it are 2, and that second byte can be a backslash or other
// ASCII punctuation; in UTF-8 (65001) a well-formed sequence is 2 to 4
// (utf8CharacterLength); 1 for any other byte and in a single-byte code page.
// Text that is split or searched for ASCII must step by characters.
std::size_t ansiCharacterLength(std::string_view text);

// Whether `text` is valid in the ANSI code page: each byte or byte sequence
// a character of it. Text from a file without a byte order mark is taken as
// ANSI; where it is not (an old single-byte file on a Windows whose ANSI code
// page is UTF-8), another file would be named.
bool isValidAnsi(std::string_view text);

// The start of the character after the one that starts at `at` in `text`.
inline std::size_t nextCharacter(std::string_view text, std::size_t at) {
  // The call only for a byte above ASCII: paths are mostly ASCII.
  if (static_cast<unsigned char>(text[at]) < 0x80) return at + 1;
  return at + ansiCharacterLength(text.substr(at));
}

// Where `piece`, ASCII text, first stands in `text` as whole characters;
// npos when nowhere. In a single-byte code page, where find would find it.
inline std::size_t findCharacters(std::string_view text, std::string_view piece) {
  for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at)) {
    if (text[at] == piece.front() && text.compare(at, piece.size(), piece) == 0) return at;
  }
  return std::string_view::npos;
}

// Where the last character `c`, an ASCII character, stands in `text`; npos
// when nowhere.
inline std::size_t findLastCharacter(std::string_view text, char c) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at)) {
    if (text[at] == c) last = at;
  }
  return last;
}

// The two code pages, for messages; 0 where the system has none.
unsigned ansiCodePage();
unsigned oemCodePage();

}  // namespace brennholtzgate
