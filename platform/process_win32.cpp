// The running program as Windows sees it: its path, its argument made a
// full path, its version resource.
#include <windows.h>

#include <array>
#include <vector>

#include "platform/code_pages.h"
#include "platform/process.h"

namespace brennholtzgate {

std::wstring executablePath() {
  // The wide form, grown until it fits: GetModuleFileNameA would cut a deep
  // path short, and would hand back a best-fit copy of a folder whose name the
  // ANSI code page cannot hold, naming a folder that does not exist. Starting
  // small keeps the growing path the everyday one.
  std::wstring path(64, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) return std::wstring();
    if (length < size) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::optional<std::string> fullPathOf(std::wstring argument) {
  // The argument and the current folder it may be relative to must both come
  // through to ANSI unchanged, or the path named is another one. The limit of
  // 260 characters is kept on purpose: a longer argument is reported as "Path
  // not correct", as users know it; counted in ANSI bytes too, as the ANSI
  // call counted them.
  if (!ansiFromWide(argument)) return std::nullopt;
  std::array<wchar_t, MAX_PATH> buffer{};
  if (_wfullpath(buffer.data(), argument.c_str(), buffer.size()) == nullptr) return std::nullopt;
  auto fullPath = ansiFromWide(buffer.data());
  if (!fullPath || fullPath->size() >= MAX_PATH) return std::nullopt;
  return fullPath;
}

namespace {

std::string versionString(const void* block, const char* subBlock) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block, subBlock, &value, &length) || value == nullptr) return std::string();
  return std::string(static_cast<const char*>(value));
}

}  // namespace

bool readVersionResource(const std::string& file, std::uint32_t& fileVersionMostSignificant,
                         std::string& originalFilename, std::string& legalNotice) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
  if (size == 0) return false;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, block.data())) return false;

  void* fixed = nullptr;
  UINT fixedLength = 0;
  if (!VerQueryValueA(block.data(), "\\", &fixed, &fixedLength) || fixed == nullptr ||
      fixedLength < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  fileVersionMostSignificant = static_cast<const VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
  legalNotice = versionString(block.data(), "\\StringFileInfo\\040904b0\\LegalCopyright");
  originalFilename = versionString(block.data(), "\\StringFileInfo\\040904b0\\OriginalFilename");
  return true;
}

}  // namespace brennholtzgate
