#pragma once
// Files that must not outlive the process: work files of whole-file rewrites and the run files
// of the sort engine register their host paths here while they exist. A handler for a signal
// that ends the program calls RemoveTransientFilesNow() before it ends, so that nothing is left
// behind.

#include <string_view>

namespace brmk {

// Room for the most run files a sort can make (253, bounded by its open-file check) beside the
// work files of the rewrite around it.
inline constexpr int kTransientFileSlots = 384;

// Registers a host path; returns a slot number for UnregisterTransientFile, or -1 when every
// slot is taken (the file is then simply not removed by a signal).
int RegisterTransientFile(std::string_view host_path);
// Forgets a slot (after the file was renamed into place or deleted). -1 is ignored.
void UnregisterTransientFile(int slot);
// Deletes every registered file and forgets it. Async-signal-safe: it only reads the slots and
// calls unlink().
void RemoveTransientFilesNow();
// The number of registered files (for tests).
int TransientFileCount();

}  // namespace brmk
