#pragma once
// The files of the bkfiler benchmarks: DIR files (a header, then entries of one to three lines,
// a file line and up to two continuation lines, with names in random order, as a BBS's listings
// grow), the checks of what a program made of them, and the timing of the programs compared.

#include <filesystem>
#include <string>
#include <vector>

namespace brmk::bench {

// A DIR file of `entries` entries; the names of its entries in file order go to `names` when
// given. The same seed gives the same file.
std::string BenchDirFile(int entries, unsigned seed, std::vector<std::string>* names = nullptr);

// The wall time in seconds of opening the host file `path` and syncing it to the disk, or a
// negative value when that failed.
double SyncSeconds(const std::string& path);

// Runs `argv` (its first word found on PATH) in `directory` with standard input /dev/null and
// standard output the file `output` (made anew); returns its wall time in seconds, or a negative
// value when it could not start or did not exit with status 0.
double TimeProgram(const std::vector<std::string>& argv, const std::filesystem::path& directory,
                   const std::string& output);

// The bytes of the host file at `path` (none when it cannot be read).
std::string ReadHostFile(const std::filesystem::path& path);

// True when `text` holds a line beginning with each of `names`, in that order.
bool HoldsLinesInOrder(const std::string& text, const std::vector<std::string>& names);

}  // namespace brmk::bench
