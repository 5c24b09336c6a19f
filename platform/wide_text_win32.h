#pragma once

// What the code page and console files of the Windows build share.
#include <optional>
#include <string>
#include <string_view>

namespace brennholtzgate {

// `text` in UTF-16, from the ANSI code page. With `strict`, a byte sequence
// the code page does not define gives nullopt instead of a stand-in.
std::optional<std::wstring> wideFromAnsi(std::string_view text, bool strict);

}  // namespace brennholtzgate
