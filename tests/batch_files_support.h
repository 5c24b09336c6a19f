#pragma once

// What the tests of the two batch writers share: the environment block of the
// sample tree, and the writers called with the values the driver passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/output_set.h"
#include "generate/batch_files.h"
#include "state/globals.h"
#include "tests/test_support.h"

namespace brennholtzgate {

inline const std::vector<std::string> sampleBlock = {
    R"(@echo off)",
    R"(set QACBIN=D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\bin\)",
    R"(set QACOUTPATH=D:\Work\Proj\Tmp\qac\)",
    R"(set QACTEMP=D:\Work\Proj\Tmp\qac\)",
    R"(set QACPATH=D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\)",
    R"(set QACHELPFILES=D:\Work\Proj\Tools\Qac\QAC-8.1.2-R\help\)",
    R"(set PATH=%QACBIN%;%PATH%)",
};

// The environment block for the locations `qac` and `working`.
inline std::vector<std::string> sampleBlockFor(const std::string& qac, const std::string& working) {
  return {"@echo off",
          "set QACBIN=" + qac + "QAC-8.1.2-R\\bin\\",
          "set QACOUTPATH=" + working,
          "set QACTEMP=" + working,
          "set QACPATH=" + qac + "QAC-8.1.2-R\\",
          "set QACHELPFILES=" + qac + "QAC-8.1.2-R\\help\\",
          "set PATH=%QACBIN%;%PATH%"};
}

inline std::vector<std::string> concat(std::vector<std::string> first,
                                       const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The writers with the values the driver passes for a given pair of locations.
class BatchFiles : public testing::TempFolderTest {
 protected:
  void useLocations(const std::string& qac, const std::string& working) {
    qacLoc = qac;
    qacWorkingLoc = working;
    qacBin_ = qac + "QAC-8.1.2-R\\bin\\";
  }
  std::string analyse(const std::string& path) {
    testing::captureOutput(printed_, [&] {
      OutputSet set = outputSetOf({path});
      replaceAsOneSet(set, [&] {
        writeAnalyseBatch(set, path, qacBin_ + "qac", qacBin_, qacWorkingLoc + "_qac_cfg.txt");
      });
    });
    return testing::readBytes(path);
  }
  std::string view(const std::string& path) {
    testing::captureOutput(printed_, [&] {
      OutputSet set = outputSetOf({path});
      replaceAsOneSet(set, [&] {
        writeViewBatch(set, path, qacBin_ + "Viewer", qacBin_, qacWorkingLoc + "_qac_list.txt",
                       qacWorkingLoc + "_qac_cfg.txt");
      });
    });
    return testing::readBytes(path);
  }

  std::string qacBin_;
  std::string printed_;
};

}  // namespace brennholtzgate
