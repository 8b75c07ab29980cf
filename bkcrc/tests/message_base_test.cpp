/*
 * Checks ScanMessageBase against message bases built in memory. A BaseBuilder appends 128-byte
 * blocks and keeps beside them the CRCs, computed by zlib, that a scan has to give in the same
 * order. The fixture's Scan writes the bytes to BASE.MSG in a temporary directory, scans that file
 * into a CrcList and returns what was collected. The tests then compare the two lists, for end
 * conditions, for many messages in a row and for a read that fails.
 */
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
#include "common/files.h"

namespace brmk::bkcrc {
namespace {

std::uint32_t ReferenceCrc(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Builds a message base and the CRCs a scan must give for it.
class BaseBuilder {
 public:
  // The 128 bytes of 'H' stand for the file's own header block, for which no CRC is expected.
  BaseBuilder() : bytes_(128, 'H') {}
  // A header block with block count `blocks` and a body of (blocks - 1) * 128 random bytes;
  // `counted` says whether the scan reaches and counts it.
  BaseBuilder& Message(int blocks, bool counted = true) {
    std::string header(128, 'h');
    // The block count is the single byte at offset 9; a count of 157 is stored as 0x9D, which is
    // negative where char is signed.
    header[9] = static_cast<char>(blocks);
    // Without the lower bound, a count of 0 would turn -1 into a huge size; with it, counts of 0
    // and 1 both give an empty body.
    std::string body(static_cast<std::size_t>(std::max(blocks - 1, 0)) * 128, '\0');
    for (char& c : body) {
      c = static_cast<char>(random_());
    }
    // A random body never opens with Ctrl-Z, as that case has a test entry of its own. The byte is
    // replaced before the CRC is taken, so both agree.
    if (!body.empty() && body[0] == '\x1A') {
      body[0] = 'z';
    }
    bytes_ += header + body;
    // An uncounted message is still written in full, so a scan that runs on too far gives an extra
    // CRC and fails the comparison.
    if (counted) {
      crcs_.push_back(ReferenceCrc(body));
    }
    return *this;
  }
  BaseBuilder& Raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  // Takes the body as the scan must see it, which can be longer than the bytes given to Raw when
  // the file is cut short.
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

struct CrcList final : CrcSink {
  void Add(std::uint32_t crc) override { crcs.push_back(crc); }
  std::vector<std::uint32_t> crcs;
};

class MessageBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/message_base_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_dir_ = std::filesystem::current_path();
    // The current directory belongs to the whole process, and Scan relies on it to open BASE.MSG
    // by its bare name.
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  // The CRCs a scan of `bytes` gives, through `buffer`; `error` gets what the scan returned.
  std::vector<std::uint32_t> Scan(const std::string& bytes, ScanBuffer& buffer,
                                  DosError* error = nullptr) {
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before it is opened for the scan.
    std::ofstream("BASE.MSG", std::ios::binary | std::ios::trunc) << bytes;
    CrcList crcs;
    FileHandle handle = kNoHandle;
    EXPECT_EQ(OpenFile("BASE.MSG", handle, true), kOk);
    const DosError scanned = ScanMessageBase(handle, buffer, crcs);
    // Only a caller that passes `error` may see the scan fail; for the others a failure is a test
    // failure.
    if (error != nullptr) {
      *error = scanned;
    } else {
      EXPECT_EQ(scanned, kOk);
    }
    EXPECT_EQ(CloseFile(handle), kOk);
    return crcs.crcs;
  }

  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
};

TEST_F(MessageBaseTest, EndTestsAndBlockCounts) {
  struct Case {
    const char* what;
    BaseBuilder base;
    // With npos, substr keeps the whole base.
    std::size_t cut_to_bytes = std::string::npos;
  };
  std::vector<Case> cases;
  cases.push_back({"header block alone", BaseBuilder()});
  cases.push_back({"file shorter than its header", BaseBuilder(), 50});
  // 157 blocks are the largest count accepted here, a body of 156 * 128 = 19968 bytes.
  cases.push_back(
      {"2, 3 and 157 blocks, then 158 ends the scan",
       BaseBuilder().Message(2).Message(3).Message(157).Message(158, false).Message(2, false)});
  cases.push_back(
      {"n = 0 ends the scan", BaseBuilder().Message(2).Message(0, false).Message(2, false)});
  cases.push_back(
      {"n = 1 ends the scan", BaseBuilder().Message(4).Message(1, false).Message(2, false)});
  cases.push_back({"n = 255 ends the scan", BaseBuilder().Message(255, false)});
  // Only the first byte differs from a valid header, so the count of 2 at offset 9 is intact and
  // Ctrl-Z alone has to end the scan.
  cases.push_back({"a header starting with Ctrl-Z ends the file",
                   BaseBuilder().Message(2).Raw("\x1A" + Header(2).substr(1)).Message(2, false)});
  cases.push_back(
      {"Ctrl-Z inside a body is data", BaseBuilder()
                                           .Raw(Header(2) + "\x1A" + std::string(127, 'b'))
                                           .ExpectCrcOf("\x1A" + std::string(127, 'b'))
                                           .Message(3)});
  // A count of 3 announces 256 body bytes; 100 are there, so 156 blanks complete them.
  cases.push_back({"a body cut short counts its missing bytes as blanks",
                   BaseBuilder()
                       .Message(2)
                       .Raw(Header(3) + std::string(100, 'b'))
                       .ExpectCrcOf(std::string(100, 'b') + std::string(156, ' '))});
  cases.push_back({"a header cut short after its block count gives a blank body",
                   BaseBuilder().Raw(Header(2).substr(0, 20)).ExpectCrcOf(std::string(128, ' '))});
  // Nine bytes cover offsets 0 to 8, one short of the block count.
  cases.push_back({"a header cut short before its block count ends the scan",
                   BaseBuilder().Message(2).Raw(Header(2).substr(0, 9))});

  // One buffer serves every scan, as it serves a whole run.
  ScanBuffer buffer;
  for (Case& test : cases) {
    EXPECT_EQ(Scan(test.base.Bytes().substr(0, test.cut_to_bytes), buffer), test.base.Crcs())
        << test.what;
  }
}

TEST_F(MessageBaseTest, ManyMessagesAcrossReadBlocks) {
  // About 3 MB of messages of every size, so that messages straddle the read window.
  BaseBuilder base;
  for (int i = 0; i < 600; ++i) {
    // The counts run from 2 to 157, and since 37 and 156 share no factor, any 156 messages in a
    // row have all of them.
    base.Message(2 + (i * 37) % 156);
  }
  ScanBuffer buffer;
  const std::vector<std::uint32_t> crcs = Scan(base.Bytes(), buffer);
  ASSERT_EQ(crcs.size(), 600u);
  EXPECT_EQ(crcs, base.Crcs());
}

TEST_F(MessageBaseTest, AFailedReadEndsTheScanWithItsError) {
  // 70 messages of 32 blocks, 280 KB, so that the scan reads more than once.
  BaseBuilder base;
  for (int k = 0; k < 70; ++k) {
    base.Message(32);
  }
  ScanBuffer buffer;
  InjectFault("read", kDeviceError, 1);
  DosError error = kOk;
  const std::vector<std::uint32_t> crcs = Scan(base.Bytes(), buffer, &error);
  // Done before the assertions, because a failing ASSERT leaves the test at once and would skip
  // it.
  ClearFaults();
  EXPECT_EQ(error, kDeviceError);
  // The first read filled the window: the messages it held whole are given, in order, and the
  // one it cut is not.
  ASSERT_GT(crcs.size(), 0u);
  ASSERT_LT(crcs.size(), 70u);
  EXPECT_EQ(crcs, std::vector<std::uint32_t>(
                      base.Crcs().begin(),
                      base.Crcs().begin() + static_cast<std::ptrdiff_t>(crcs.size())));
}

}  // namespace
}  // namespace brmk::bkcrc
