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
    "paths in the SIG file are DOS paths.\n";

int Index(std::string_view command_tail) {
  return brmk::RunIndexer(brmk::CommandLinePath(brmk::WithoutLeadingBlanks(command_tail)), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  return brmk::RunProgram(argc, argv, {"bkcrc", kUsage}, Index);
}
