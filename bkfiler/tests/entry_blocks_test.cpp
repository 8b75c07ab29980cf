// The entries of a rewrite laid out in blocks and copied into them with their line ends.

#include "bkfiler/dirdata/entry_blocks.h"
#include "bkfiler/dirdata/entry_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "common/tests/temp_dir.h"

namespace brmk::bkfiler {
namespace {

class EntryBlocksTest : public TempDirTest {
 protected:
  // A file of four and a half blocks, its bytes numbered, and ranges of it in reverse order:
  // pieces of 1000 bytes from the end to the start.
  void SetUp() override {
    TempDirTest::SetUp();
    text_.resize(kEntryBlockBytes * 9 / 2);
    for (std::size_t i = 0; i < text_.size(); ++i) {
      text_[i] = static_cast<char>(i % 253);
    }
    WriteHostFile("c/MAIN.DIR", text_);
    ASSERT_EQ(OpenFile("C:\\MAIN.DIR", file_, /*read_only=*/true), kOk);
    for (std::size_t end = text_.size(); end > 0;) {
      const std::size_t start = end >= 1000 ? end - 1000 : 0;
      ranges_.push_back({static_cast<std::int64_t>(start), end - start});
      end = start;
    }
  }

  std::string text_;
  OwnedFile file_;
  std::vector<ByteRange> ranges_;
};

TEST_F(EntryBlocksTest, TheBlocksHoldTheRangesInOrderEachFullButTheLastWithTheirLineEnds) {
  const std::vector<EntryBlock> blocks = PlanEntryBlocks(ranges_);
  ASSERT_EQ(blocks.size(), 5u);
  EntryReader reader(file_.handle(), static_cast<std::int64_t>(text_.size()));
  std::string copied;
  std::size_t entries_ended = 0;
  for (const EntryBlock& block : blocks) {
    EXPECT_EQ(block.bytes, &block == &blocks.back() ? kEntryBlockBytes / 2 : kEntryBlockBytes);
    entries_ended += block.entry_ends.size();
    std::vector<std::uint8_t> bytes(BlockRoom(block));
    ASSERT_EQ(reader.Copy(block.pieces, bytes.data()), kOk);
    copied.append(reinterpret_cast<const char*>(bytes.data()), AddLineEnds(block, bytes.data()));
  }
  // Of the numbered bytes, one in 253 is a line feed: most of the entries get CR LF.
  std::string expected;
  for (const ByteRange& range : ranges_) {
    expected += text_.substr(static_cast<std::size_t>(range.offset), range.bytes);
    if (expected.back() != '\n') {
      expected += "\r\n";
    }
  }
  EXPECT_TRUE(copied == expected) << copied.size() << " bytes, expected " << expected.size();
  // An entry split at a block's end ends in the block that holds its last byte only.
  EXPECT_EQ(entries_ended, ranges_.size());
}

}  // namespace
}  // namespace brmk::bkfiler
