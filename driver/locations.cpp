#include "driver/locations.h"

#include "platform/code_pages.h"

namespace brennholtzgate {

std::string qacLocFromModulePath(const std::string& modulePath) {
  // By characters: in a code page of two-byte characters, the second byte
  // of one in the file's name can be a backslash.
  const auto lastBackslash = findLastCharacter(modulePath, '\\');
  if (lastBackslash == std::string::npos) return modulePath + '\\';
  return modulePath.substr(0, lastBackslash + 1);
}

std::string codeLocFromQacLoc(const std::string& programFolder) {
  const auto tools = findCharacters(programFolder, "\\Tools");
  if (tools == std::string::npos) return programFolder + '\\';
  return programFolder.substr(0, tools) + '\\';
}

std::string workingLocFromBuildConfig(const std::string& codeLoc, const std::string& tmpValue) {
  std::string folder = tmpValue + "\\qac\\";
  if (folder.find(':') != std::string::npos) return folder;
  return codeLoc + "..\\Bin\\" + folder;
}

std::string defaultWorkingLoc(const std::string& codeLoc) { return codeLoc + "Tmp\\qac\\"; }

}  // namespace brennholtzgate
