#include "driver/banner.h"

#include <cstdint>

#include "driver/version_text.h"
#include "platform/console.h"
#include "platform/process.h"

namespace brennholtzgate {

void printVersionBanner(std::string programFile) {
  std::uint32_t fileVersion = 0;
  std::string originalFilename;
  std::string legalNotice;
  if (!readVersionResource(programFile, fileVersion, originalFilename, legalNotice)) return;
  printLine(originalFilename + " version " + versionNumberText(fileVersion) + " from " +
            buildDateText());
  printLine(legalNotice);
}

}  // namespace brennholtzgate
