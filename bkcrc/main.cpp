// bkcrc: writes the CRC-32 of every message of every conference of a SIG to bkcrc.dat.

#include <cstdio>

#include "bkcrc/indexer.h"

int main(int argc, char** argv) {
  brmk::RunIndexer(brmk::CommandTail(argc, argv), stdout);
  return 0;
}
