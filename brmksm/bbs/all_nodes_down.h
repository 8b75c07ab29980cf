#pragma once
// The all-nodes-down test that every whole-file operation runs first.

namespace brmk::brmksm {

// True when no node of the BBS has a caller, by the node status file NODEINFO.DAT in the
// system directory: every 128-byte record, the first included, must hold a byte of 32 or less
// at offset 6. A file that does not exist passes (no node has run yet). Otherwise, and when the
// file exists but cannot be read, shows " ALL Nodes must be down to perform this function! "
// in a box over rows 11-15 for 54 ticks with the error tone, restores those rows and returns
// false. The result is kept in Program().all_nodes_down.
bool AllNodesDown();

}  // namespace brmk::brmksm
