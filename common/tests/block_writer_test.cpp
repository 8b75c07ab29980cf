/*
 * Drives BlockWriter against a work file in a temporary directory, with the blocks made on the
 * test's own thread or handed in through MakeApart. The order is Create, Start, then NextBlock,
 * fill and Write for each block, then Finish, and Wait for the outcome. Successful runs must end
 * with a finished file; failed or given-up ones must leave none behind.
 */
#include "common/block_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "common/files.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

const FileReplacement kNames{.target_dos_path = "C:\\OUT.DAT", .work_dos_path = "C:\\OUT.$$$"};
constexpr std::size_t kBlockBytes = 1000;

using BlockWriterTest = TempDirTest;

// Makes `blocks` blocks of `writer`, block i filled with the byte 'a' + i, then the end.
DosError MakeBlocks(BlockWriter& writer, int blocks) {
  for (int i = 0; i < blocks; ++i) {
    std::uint8_t* block = writer.NextBlock();
    // Null means the writing has stopped. The maker still returns kOk, so that Wait reports the
    // writer's own error, such as kDiskFull.
    if (block == nullptr) {
      return kOk;
    }
    // memset keeps only the low byte, so 200 blocks are allowed: block 19 is 't', and block 159
    // wraps to 0.
    std::memset(block, 'a' + i, kBlockBytes);
    writer.Write(kBlockBytes);
  }
  writer.Finish();
  return kOk;
}

// The contents MakeBlocks should produce. Neighbouring blocks differ, so a lost, repeated or
// swapped block shows.
std::string Blocks(int blocks) {
  std::string bytes;
  for (int i = 0; i < blocks; ++i) {
    bytes += std::string(kBlockBytes, static_cast<char>('a' + i));
  }
  return bytes;
}

TEST_F(BlockWriterTest, AppendsTheBlocksInOrderAndFinishesTheFileWhereverTheyAreMade) {
  for (const bool apart : {false, true}) {
    WorkFile file;
    ASSERT_EQ(file.Create(kNames), kOk);
    BlockWriter writer;
    writer.Start(file, kBlockBytes);
    if (apart) {
      // The maker uses `writer` by reference, so Wait must come before the writer goes out of
      // scope.
      writer.MakeApart([&] { return MakeBlocks(writer, 20); });
    } else {
      ASSERT_EQ(MakeBlocks(writer, 20), kOk);
    }
    ASSERT_EQ(writer.Wait(), kOk) << apart;
    EXPECT_TRUE(file.finished()) << apart;
    ASSERT_EQ(file.PutInPlace(), kOk);
    EXPECT_EQ(ReadHostFile("c/OUT.DAT"), Blocks(20)) << apart;
  }
}

TEST_F(BlockWriterTest, TellsWhenEveryBlockIsWrittenBeforeTheFileIsFinished) {
  WorkFile file;
  ASSERT_EQ(file.Create(kNames), kOk);
  BlockWriter writer;
  writer.Start(file, kBlockBytes);
  ASSERT_EQ(MakeBlocks(writer, 30), kOk);
  // Finish has been called by now, but only Wait makes it certain that the file is finished, so
  // just the length is checked first: 30 blocks give 30,000 bytes.
  writer.WaitUntilWritten();
  EXPECT_EQ(file.length_bytes(), static_cast<std::int64_t>(30 * kBlockBytes));
  ASSERT_EQ(writer.Wait(), kOk);
  EXPECT_TRUE(file.finished());
}

TEST_F(BlockWriterTest, AFailureStopsTheWritingAndLeavesNoWorkFile) {
  struct Case {
    const char* what;
    std::function<void()> fault;  // injected before the writing starts
    bool make_fails = false;      // the maker of the blocks returns an error
    DosError expected;
  };
  const Case cases[] = {
      {"an append", [] { InjectFault("write", kDiskFull, 0, 1); }, false, kDiskFull},
      {"the sync", [] { InjectFault("sync", kDeviceError, 0, 1); }, false, kDeviceError},
      {"making the blocks", [] {}, true, kInputPastEnd},
  };
  for (const Case& c : cases) {
    WorkFile file;
    ASSERT_EQ(file.Create(kNames), kOk);
    // Injected after Create, so that the fault strikes the writing and not the making of the work
    // file.
    c.fault();
    BlockWriter writer;
    writer.Start(file, kBlockBytes);
    writer.MakeApart([&] {
      if (!c.make_fails) {
        return MakeBlocks(writer, 200);
      }
      // Two blocks, then a failure instead of the end.
      for (int i = 0; i < 2; ++i) {
        std::memset(writer.NextBlock(), 'a', kBlockBytes);
        writer.Write(kBlockBytes);
      }
      return kInputPastEnd;
    });
    writer.WaitUntilWritten();  // returns however the writing ends
    EXPECT_EQ(writer.Wait(), c.expected) << c.what;
    // Cleared before the next case, which creates a work file of its own.
    ClearFaults();
    EXPECT_FALSE(file.finished()) << c.what;
    // PutInPlace is never called here, so the target must not exist either.
    file.Abandon();
    EXPECT_FALSE(std::filesystem::exists(Host("c/OUT.$$$"))) << c.what;
    EXPECT_FALSE(std::filesystem::exists(Host("c/OUT.DAT"))) << c.what;
  }
}

TEST_F(BlockWriterTest, GivenUpItStopsBothThreadsWithoutFinishing) {
  WorkFile file;
  ASSERT_EQ(file.Create(kNames), kOk);
  BlockWriter writer;
  writer.Start(file, kBlockBytes);
  // The maker would go on for ever: only the writer's stop ends it.
  writer.MakeApart([&] {
    while (std::uint8_t* block = writer.NextBlock()) {
      std::memset(block, 'z', kBlockBytes);
      writer.Write(kBlockBytes);
    }
    return kOk;
  });
  // May come before the first block or between NextBlock and Write; in both cases the maker must
  // get null from a later NextBlock, or this call would not return.
  writer.GiveUp();
  EXPECT_FALSE(file.finished());
  file.Abandon();
  EXPECT_FALSE(std::filesystem::exists(Host("c/OUT.$$$")));
}

}  // namespace
}  // namespace brmk
