// The entries of a rewrite copied block by block, the next block filled while one is taken.

#include "bkfiler/dirdata/entry_blocks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

TEST_F(EntryBlocksTest, TheBlocksHoldTheRangesInOrderEachFullButTheLast) {
  const std::vector<EntryBlock> blocks = PlanEntryBlocks(ranges_);
  ASSERT_EQ(blocks.size(), 5u);
  EntryReader reader(file_.handle(), static_cast<std::int64_t>(text_.size()));
  std::string copied;
  std::size_t entries_ended = 0;
  bool reading_failed = true;
  ASSERT_EQ(CopyEntryBlocks(
                blocks, reader,
                [&](const EntryBlock& block, const std::uint8_t* bytes) {
                  EXPECT_EQ(block.bytes,
                            &block == &blocks.back() ? kEntryBlockBytes / 2 : kEntryBlockBytes);
                  entries_ended += block.entry_ends.size();
                  copied.append(reinterpret_cast<const char*>(bytes), block.bytes);
                  return kOk;
                },
                reading_failed),
            kOk);
  EXPECT_FALSE(reading_failed);
  std::string expected;
  for (const ByteRange& range : ranges_) {
    expected += text_.substr(static_cast<std::size_t>(range.offset), range.bytes);
  }
  EXPECT_TRUE(copied == expected);
  // An entry split at a block's end ends in the block that holds its last byte only.
  EXPECT_EQ(entries_ended, ranges_.size());
}

TEST_F(EntryBlocksTest, TheFirstFailureEndsTheCopyWhicheverSideItIsOn) {
  const std::vector<EntryBlock> blocks = PlanEntryBlocks(ranges_);
  struct Row {
    bool cut_file;  // at the first block taken, the file is cut to a page: the reads fail
    DosError error;
    bool reading_failed;
  };
  for (const Row& row : {Row{false, kDiskFull, false}, Row{true, kInputPastEnd, true}}) {
    EntryReader reader(file_.handle(), static_cast<std::int64_t>(text_.size()));
    int taken = 0;
    bool reading_failed = !row.reading_failed;
    const DosError error = CopyEntryBlocks(
        blocks, reader,
        [&](const EntryBlock&, const std::uint8_t*) {
          ++taken;
          if (row.cut_file) {
            std::filesystem::resize_file(Host("c/MAIN.DIR"),
                                         static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE)));
            return kOk;
          }
          return taken == 2 ? kDiskFull : kOk;
        },
        reading_failed);
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(reading_failed, row.reading_failed);
    // A failed take is the last; of the blocks filled after the cut, none is taken (the one
    // after the first may have been filled before it).
    if (row.cut_file) {
      EXPECT_GE(taken, 1);
      EXPECT_LE(taken, 2);
    } else {
      EXPECT_EQ(taken, 2);
    }
    WriteHostFile("c/MAIN.DIR", text_);
  }
}

}  // namespace
}  // namespace brmk::bkfiler
