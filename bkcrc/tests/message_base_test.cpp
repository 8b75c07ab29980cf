#include "bkcrc/message_base.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/errors.h"

namespace brmk {
namespace {

std::uint32_t ReferenceCrc(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Builds a message base and the CRCs a scan must give for it.
class BaseBuilder {
 public:
  BaseBuilder() : bytes_(128, 'H') {}
  // A header block with block count `blocks` and a body of (blocks - 1) * 128 random bytes;
  // `counted` says whether the scan reaches and counts it.
  BaseBuilder& Message(int blocks, bool counted = true) {
    std::string header(128, 'h');
    header[9] = static_cast<char>(blocks);
    std::string body(static_cast<std::size_t>(std::max(blocks - 1, 0)) * 128, '\0');
    for (char& c : body) {
      c = static_cast<char>(random_());
    }
    if (!body.empty() && body[0] == '\x1A') {
      body[0] = 'z';
    }
    bytes_ += header + body;
    if (counted) {
      crcs_.push_back(ReferenceCrc(body));
    }
    return *this;
  }
  BaseBuilder& Raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  BaseBuilder& ExpectCrcOf(const std::string& body) {
    crcs_.push_back(ReferenceCrc(body));
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }
  const std::vector<std::uint32_t>& Crcs() const { return crcs_; }

 private:
  std::string bytes_;
  std::vector<std::uint32_t> crcs_;
  std::mt19937 random_{11};
};

std::string Header(int blocks) {
  std::string header(128, 'h');
  header[9] = static_cast<char>(blocks);
  return header;
}

class MessageBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/message_base_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  // The scan of `bytes` the three ways: as ScanMessageBase chooses, mapped, and read.
  struct Scans {
    std::vector<std::uint32_t> chosen, mapped, read;
  };
  Scans Scan(const std::string& bytes) {
    std::ofstream("BASE.MSG", std::ios::binary | std::ios::trunc) << bytes;
    Scans scans;
    FileHandle handle = kNoHandle;
    EXPECT_EQ(OpenFile("BASE.MSG", handle, true), kOk);
    ScanMessageBase(handle, scans.chosen);
    {
      const MappedBase mapped(handle);
      EXPECT_TRUE(mapped.mappable());
      ScanMapped(mapped, scans.mapped);
    }
    ScanRead(handle, scans.read);
    EXPECT_EQ(CloseFile(handle), kOk);
    return scans;
  }

  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
};

TEST_F(MessageBaseTest, EndTestsAndBlockCounts) {
  struct Case {
    const char* what;
    BaseBuilder base;
    std::size_t cut_to_bytes = std::string::npos;
  };
  std::vector<Case> cases;
  cases.push_back({"header block alone", BaseBuilder()});
  cases.push_back({"file shorter than its header", BaseBuilder(), 50});
  cases.push_back(
      {"2, 3 and 157 blocks, then 158 ends the scan",
       BaseBuilder().Message(2).Message(3).Message(157).Message(158, false).Message(2, false)});
  cases.push_back(
      {"n = 0 ends the scan", BaseBuilder().Message(2).Message(0, false).Message(2, false)});
  cases.push_back(
      {"n = 1 ends the scan", BaseBuilder().Message(4).Message(1, false).Message(2, false)});
  cases.push_back({"n = 255 ends the scan", BaseBuilder().Message(255, false)});
  cases.push_back({"a header starting with Ctrl-Z ends the file",
                   BaseBuilder().Message(2).Raw("\x1A" + Header(2).substr(1)).Message(2, false)});
  cases.push_back(
      {"Ctrl-Z inside a body is data", BaseBuilder()
                                           .Raw(Header(2) + "\x1A" + std::string(127, 'b'))
                                           .ExpectCrcOf("\x1A" + std::string(127, 'b'))
                                           .Message(3)});
  cases.push_back({"a body cut short counts its missing bytes as blanks",
                   BaseBuilder()
                       .Message(2)
                       .Raw(Header(3) + std::string(100, 'b'))
                       .ExpectCrcOf(std::string(100, 'b') + std::string(156, ' '))});
  cases.push_back({"a header cut short after its block count gives a blank body",
                   BaseBuilder().Raw(Header(2).substr(0, 20)).ExpectCrcOf(std::string(128, ' '))});
  cases.push_back({"a header cut short before its block count ends the scan",
                   BaseBuilder().Message(2).Raw(Header(2).substr(0, 9))});

  for (Case& test : cases) {
    const Scans scans = Scan(test.base.Bytes().substr(0, test.cut_to_bytes));
    EXPECT_EQ(scans.chosen, test.base.Crcs()) << test.what;
    EXPECT_EQ(scans.mapped, test.base.Crcs()) << test.what << " (mapped)";
    EXPECT_EQ(scans.read, test.base.Crcs()) << test.what << " (read)";
  }
}

TEST_F(MessageBaseTest, ManyMessagesAcrossReadBlocks) {
  // About 3 MB of messages of every size, so that messages straddle the read-ahead window.
  BaseBuilder base;
  for (int i = 0; i < 600; ++i) {
    base.Message(2 + (i * 37) % 156);
  }
  const Scans scans = Scan(base.Bytes());
  ASSERT_EQ(scans.chosen.size(), 600u);
  EXPECT_EQ(scans.chosen, base.Crcs());
  EXPECT_EQ(scans.read, base.Crcs());
}

TEST_F(MessageBaseTest, FileCutShorterWhileMappedEndsTheScan) {
  // Messages of 32 blocks (4096 bytes) after the file header: message k spans bytes
  // 128 + 4096k to 128 + 4096(k + 1).
  BaseBuilder base;
  for (int k = 0; k < 20; ++k) {
    base.Message(32, k < 9);
  }
  std::ofstream("BASE.MSG", std::ios::binary | std::ios::trunc) << base.Bytes();
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile("BASE.MSG", handle, true), kOk);
  const MappedBase mapped(handle);
  ASSERT_NE(mapped.data(), nullptr);
  // Another program cuts the file to 10 pages: message 9 now runs past the end of the file's
  // last page, and reading it faults.
  std::filesystem::resize_file("BASE.MSG", 10 * 4096);
  std::vector<std::uint32_t> crcs;
  ScanMapped(mapped, crcs);
  EXPECT_EQ(crcs, base.Crcs());
  EXPECT_EQ(CloseFile(handle), kOk);
}

}  // namespace
}  // namespace brmk
