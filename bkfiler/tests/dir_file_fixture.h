#pragma once
// A DIR file C:\FILES\MAIN.DIR in a temporary directory, opened and indexed as a load does
// (conference 3, DIR 2), and closed when the test ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/dir_index.h"
#include "bkfiler/dirdata/dir_scan.h"
#include "common/errors.h"
#include "common/tests/temp_dir.h"

namespace brmk::bkfiler::test {

inline constexpr char kDirPath[] = "C:\\FILES\\MAIN.DIR";

class DirFileFixture : public TempDirTest {
 protected:
  // Writes the DIR file, opens it and builds its index.
  void Load(const std::string& text, bool collect_names = false) {
    WriteHostFile("c/FILES/MAIN.DIR", text);
    FileHandle handle = kNoHandle;
    ASSERT_EQ(OpenFile(kDirPath, handle), kOk);
    length_ = static_cast<std::int64_t>(text.size());
    ASSERT_EQ(ScanDirFile(handle, length_, collect_names, scan_), kOk);
    dir_.path = kDirPath;
    ASSERT_EQ(IndexDirFile(handle, length_, scan_, 3, 2, dir_), kOk);
  }
  void TearDown() override {
    static_cast<void>(CloseDirFile(dir_));
    TempDirTest::TearDown();
  }
  std::string Dir() const { return ReadHostFile("c/FILES/MAIN.DIR"); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Host(relative)); }

  DirScan scan_;
  DirFile dir_;
  std::int64_t length_ = 0;
};

}  // namespace brmk::bkfiler::test
