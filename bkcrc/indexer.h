#pragma once
// One run of the message-base CRC indexer: every conference of a SIG file, every message of its
// message base, the CRC-32 of each body appended to bkcrc.dat in the current directory.

#include <cstdio>
#include <string_view>

namespace brmk::bkcrc {

// Runs the indexer for the SIG file named by `tail`, writing the screen output (ANSI sequences
// included) to `screen` and what went wrong to `errors`. A tail that names no file shows the
// usage screen, says so on `errors` and touches no file. bkcrc.dat is written as a work file that
// replaces the old one only when the run succeeds. A message base that cannot be read is named on
// `errors` and adds no entries (those of its messages before a failed read stay). Returns the exit
// status: 0 when bkcrc.dat was written, 1 when the SIG file could not be read or bkcrc.dat could
// not be written, with the old bkcrc.dat left as it was, and kUsageStatus after the usage screen.
inline constexpr int kUsageStatus = 2;
int RunIndexer(std::string_view tail, std::FILE* screen, std::FILE* errors);

}  // namespace brmk::bkcrc
