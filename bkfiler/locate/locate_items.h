#pragma once
// The locate functions of the main menu, each over the whole current SIG (the DIRs of every
// conference's DIR.LST; the upload DIRs are not searched): [B] files on disk in every download
// directory and DLPATH.LST directory, logged to BKFILER.LOG; [C] entries whose file name begins
// with a text; [D] a text anywhere in the DIR files. Each ends with "Press a Key" and returns to
// the main menu.

#include "common/program_flow.h"

namespace brmk::bkfiler {

Flow LocateFileOnDisk();
Flow LocateFileInDirs();
Flow LocateTextInDirs();

}  // namespace brmk::bkfiler
