#pragma once
// The files of the bkfiler benchmarks: DIR files (a header, then entries of one to three lines,
// a file line and up to two continuation lines, with names in random order, as a BBS's listings
// grow), and the time it takes to sync a file that a program wrote.

#include <string>
#include <vector>

namespace brmk::bench {

// A DIR file of `entries` entries; the names of its entries in file order go to `names` when
// given. The same seed gives the same file.
std::string BenchDirFile(int entries, unsigned seed, std::vector<std::string>* names = nullptr);

// The wall time in seconds of opening the host file `path` and syncing it to the disk, or a
// negative value when that failed.
double SyncSeconds(const std::string& path);

}  // namespace brmk::bench
