#pragma once
// The progress lines of the index builds, which the index screen, the sort and the pack show:
// the user index build on rows 18 to 21, the alias name index on row 16 (row 18 in a sort).

#include <cstdint>
#include <functional>

#include "brmksm/maintenance/index_files.h"

namespace brmk::brmksm {

enum class IndexScreenForm {
  kAlone,       // item [B], "INDE", the rebuild after Add User, and the pack
  kPartOfSort,  // after a sort, over the sort screen
};

// Clears rows 23 and 24 (columns 10-70) and draws the working line at row 24.
void DrawWorkingLine();

// Clears rows 18-21 (columns 6-74) in the field attribute, draws the working line when alone,
// and writes "Reading Users..." at row 18, column 23.
void StartIndexProgress(IndexScreenForm form);
// "  Sorting ...", then "Writing Index files ..." and "Indexing: " with each letter after it.
UserIndexProgress IndexProgressOnScreen(IndexScreenForm form);
// " Indexing Completed! " at row 21, column 31, and 24 ticks to read it (except in batch mode);
// the index rebuild that Add User or a name change made due is done.
void FinishIndexProgress();

// "    Creating Alias Name Index File :" at `row`, column 21, and the count of users done at
// column 57 of that row, in the field attribute.
void ShowAliasLine(int row);
void ShowAliasCount(int row, std::int64_t count);

}  // namespace brmk::brmksm
