#pragma once
// DIR files for the benchmarks: a header, then entries of one to three lines (a file line and
// up to two continuation lines) with names in random order, as a BBS's listings grow.

#include <string>
#include <vector>

namespace brmk::bench {

// A DIR file of `entries` entries; the names of its entries in file order go to `names` when
// given. The same seed gives the same file.
std::string BenchDirFile(int entries, unsigned seed, std::vector<std::string>* names = nullptr);

}  // namespace brmk::bench
