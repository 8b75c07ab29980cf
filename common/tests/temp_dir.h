#pragma once
// A temporary directory for one test, with the drive mapping pointed into it, removed (and the
// current directory and the settings put back) when the test ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/files.h"

namespace brmk {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_cwd_ = std::filesystem::current_path();
    char pattern[] = "/tmp/brmk-common-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/c");
    std::filesystem::create_directories(root_ + "/d");
    setenv("BRMK_DRIVES", ("C=" + root_ + "/c;D=" + root_ + "/d").c_str(), 1);
    ClearFaults();
  }

  void TearDown() override {
    ClearFaults();
    unsetenv("BRMK_DRIVES");
    std::filesystem::current_path(original_cwd_);
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  // Host path of a name under the temporary directory.
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }

  void WriteHostFile(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << content;
  }

  std::string ReadHostFile(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string root_;

 private:
  std::filesystem::path original_cwd_;
};

}  // namespace brmk
