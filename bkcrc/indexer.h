#pragma once
// One run of the message-base CRC indexer: every conference of a SIG file, every message of its
// message base, the CRC-32 of each body appended to bkcrc.dat in the current directory.

#include <cstdio>
#include <string_view>

namespace brmk {

// Runs the indexer for the SIG file named by `tail`, writing the screen output (ANSI sequences
// included) to `screen`. A tail that names no file shows the usage screen and touches no file.
void RunIndexer(std::string_view tail, std::FILE* screen);

}  // namespace brmk
