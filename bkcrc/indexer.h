#pragma once
// One run of the message-base CRC indexer: every conference of a SIG file, every message of its
// message base, the CRC-32 of each body appended to bkcrc.dat in the current directory.

#include <cstdio>
#include <string_view>

namespace brmk {

// Runs the indexer for the SIG file named by `tail`, writing the screen output (ANSI sequences
// included) to `screen`, and returns the exit status. A tail that names no file shows the usage
// screen and touches no file (status 0). A SIG file that cannot be read, or an index that cannot
// be written, leaves bkcrc.dat as it was, with a line on standard error (status 1).
int RunIndexer(std::string_view tail, std::FILE* screen);

}  // namespace brmk
