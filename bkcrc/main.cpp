// bkcrc: writes the CRC-32 of every message of every conference of a SIG to bkcrc.dat.

#include <cstdio>

#include "bkcrc/indexer.h"
#include "common/dos_path.h"
#include "common/program_start.h"

namespace {

constexpr char kUsage[] =
    "Usage: bkcrc PATH\n"
    "Writes the CRC-32 of every message of every conference of a SIG to bkcrc.dat in the\n"
    "current directory, and the number of messages to standard output.\n"
    "  PATH   the SIG file, as a DOS path (C:\\BRMK\\BKSYS\\SIG0000.@@@; / may be typed for \\)\n"
    "         or a host path\n"
    "Environment: BRMK_DRIVES (drive letters to directories, e.g. C=/srv/bbs); the message-base\n"
    "paths in the SIG file are DOS paths.\n"
    "A message base that cannot be read is named on standard error and adds no entries.\n"
    "Exit status: 0 when bkcrc.dat was written; 1 when the SIG file could not be read or\n"
    "bkcrc.dat could not be written, and the old bkcrc.dat is then left as it was; 2 when\n"
    "no SIG file was named or the name finds none.\n";

// RunProgram has installed the ending signals' handler: a signal that ends the run removes the
// unfinished work file of bkcrc.dat.
int Index(std::string_view command_tail) {
  return brmk::bkcrc::RunIndexer(brmk::CommandLinePath(brmk::WithoutLeadingBlanks(command_tail)),
                                 stdout, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  return brmk::RunProgram(argc, argv, {"bkcrc", kUsage}, Index);
}
