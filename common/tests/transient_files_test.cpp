/*
 * Exercises the table of paths that are deleted when the process has to end: one test shows that
 * removal touches only paths still registered, the other fills the table to its limit. The table
 * is shared by the whole process, so both tests count on finding it empty and leave it empty.
 */
#include "common/transient_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

namespace fs = std::filesystem;

class TransientFiles : public TempDirTest {};

void Touch(const fs::path& path) {
  std::ofstream(path) << "x";
}

TEST_F(TransientFiles, RemovesRegisteredFilesAndKeepsUnregisteredOnes) {
  const fs::path kept = Host("kept");
  const fs::path removed = Host("removed");
  Touch(kept);
  Touch(removed);
  const int kept_slot = RegisterTransientFile(kept.string());
  const int removed_slot = RegisterTransientFile(removed.string());
  ASSERT_GE(kept_slot, 0);
  ASSERT_GE(removed_slot, 0);
  UnregisterTransientFile(kept_slot);
  EXPECT_EQ(TransientFileCount(), 1);

  RemoveTransientFilesNow();

  EXPECT_TRUE(fs::exists(kept));
  EXPECT_FALSE(fs::exists(removed));
  EXPECT_EQ(TransientFileCount(), 0);
}

TEST_F(TransientFiles, FullTableRefusesAndFreedSlotsAreReused) {
  std::vector<int> taken;
  // Registering the same path again takes another slot, so the loop ends only when the table is
  // full.
  for (int slot = RegisterTransientFile("/nonexistent/a"); slot >= 0;
       slot = RegisterTransientFile("/nonexistent/a")) {
    taken.push_back(slot);
  }
  EXPECT_EQ(taken.size(), static_cast<std::size_t>(kTransientFileSlots));
  UnregisterTransientFile(taken.back());
  EXPECT_EQ(RegisterTransientFile("/nonexistent/b"), taken.back());
  EXPECT_EQ(RegisterTransientFile(std::string(5000, 'x')), -1);
  RemoveTransientFilesNow();
  EXPECT_EQ(TransientFileCount(), 0);
}

}  // namespace
}  // namespace brmk
