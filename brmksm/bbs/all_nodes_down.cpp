/*
 * Decides from the node status file whether whole-file work may begin. AllNodesDown has the file
 * checked, keeps the answer in the program state, and shows a timed notice when the answer is no.
 * The check stops at the first record with a caller or the first error.
 */
#include "brmksm/bbs/all_nodes_down.h"

#include <cstdint>
#include <string>

#include "brmksm/program/program_state.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/node_status.h"
#include "common/srconfig.h"
#include "console/console.h"
#include "console/ui/timed_notice.h"

namespace brmk::brmksm {

namespace {

constexpr int kMessageTicks = 54;

// Only kAllDown lets the operation go on; a file that cannot be read is refused like one with a
// caller.
enum class NodeCheck { kAllDown, kInUse, kUnreadable };

NodeCheck CheckNodeStatusFile(const std::string& dos_path) {
  if (!FileExists(dos_path)) {
    // Tells a missing file, which passes, from one that could not be examined. The error is that
    // of the FileExists call just above, so no other file call may come between.
    return LastFileError() == kFileNotFound || LastFileError() == kPathNotFound
               ? NodeCheck::kAllDown
               : NodeCheck::kUnreadable;
  }
  FileHandle handle = kNoHandle;
  if (OpenFile(dos_path, handle, /*read_only=*/true) != kOk) {
    return NodeCheck::kUnreadable;
  }
  std::int64_t length_bytes = 0;
  NodeCheck result = NodeCheck::kAllDown;
  if (FileLength(handle, length_bytes) != kOk) {
    result = NodeCheck::kUnreadable;
  }
  // Whole records only: with 128-byte records, 300 bytes give 2. An empty file gives 0 and passes.
  const std::int64_t count = length_bytes / kNodeStatusRecordBytes;
  NodeStatusRecord record{};
  // Record numbers start at 1. A failed length has already changed `result`, so nothing is read
  // then.
  for (std::int64_t n = 1; result == NodeCheck::kAllDown && n <= count; ++n) {
    if (ReadRecord(handle, n, sizeof record, &record) != kOk) {
      result = NodeCheck::kUnreadable;
    } else if (HasCaller(record)) {
      result = NodeCheck::kInUse;
    }
  }
  // Reached on every path once the file is open, since the loop ends through `result` and not by
  // returning.
  CloseIgnoringError(handle);  // only read
  return result;
}

void ShowNodesInUse() {
  const bool monochrome = Program().monochrome;
  const int box_attribute = monochrome ? 0x70 : 0x5E;
  ShowTimedNotice({.saved = ScreenRect{11, 1, 15, kScreenColumns},
                   .box = NoticeBox{{11, 12, 15, 68}, {12, 14, 14, 66}, 3, box_attribute},
                   .text = " ALL Nodes must be down to perform this function! ",
                   .row = 13,
                   .column = 15,
                   .attribute = monochrome ? 0x0F : 0x74,
                   .ticks = kMessageTicks});
}

}  // namespace

bool AllNodesDown() {
  ProgramState& state = Program();
  state.all_nodes_down =
      CheckNodeStatusFile(NodeStatusFilePath(state.config.system_directory)) == NodeCheck::kAllDown;
  if (!state.all_nodes_down) {
    ShowNodesInUse();
  }
  return state.all_nodes_down;
}

}  // namespace brmk::brmksm
