#pragma once
// DOS paths on the host: drive letters mapped through BRMK_DRIVES ("C=/srv/bbs;D=/mnt/cd";
// without it C: is /), "\" and "/" both separating components, and every component looked up
// case-insensitively (an exact spelling wins). The device NUL is /dev/null. The printers
// LPT1..LPT3 (BRMK_LPTn: a device file or "|command", default "|lp") are reached only through
// ResolvePrinter, where a program prints: a path "LPT1" in the BBS's files (a user file named
// in SRCONFIG, a SIG file, a list) is a file of that name, so that no data reach a printer
// command by a configured name.

#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace brmk {

enum class DeviceKind { kNone, kNull, kPrinter };

struct HostPath {
  DosError error = kOk;  // or 64, 76, 77 ...
  std::string path;      // the host path (for a device: /dev/null or the printer target)
  DeviceKind device = DeviceKind::kNone;
  std::vector<std::string> printer_command;  // set for a "|command" printer
  // When a directory or the file was missing: the host path as far as it was found, in its
  // host spelling, then the rest as written. For messages (HostPathNote).
  std::string tried;
};

// Paths: a drive letter with or without a separator after it ("C:\X", "C:X", "C:") starts at
// the mapped root of that drive (there is no separate current directory per drive); a path
// without a drive starts at the current directory, or with a leading separator at the root of
// the current drive (the host root when the current directory lies under no mapped root).
// "." is skipped and ".." goes up one level, never above the drive root. An empty path, or one
// holding a NUL, gives 64. There is no length limit of DOS here: names from the BBS's files are
// bounded by their fixed-width fields, and a host path typed on the command line may be as long
// as the host allows.

// Maps a DOS path whose every component must exist (an exact-case match wins, otherwise the
// case-insensitive match first in byte order). A missing last component gives 53, a missing
// directory 76.
HostPath ResolveExisting(std::string_view dos_path);
// Maps a DOS path for creating: the directories must exist (76 otherwise); an existing file of
// the same name in another case is used, otherwise the last component keeps the given spelling.
HostPath ResolveForCreate(std::string_view dos_path);

// Maps every component but the last (each must be an existing directory: 76 otherwise) and
// gives the last component as written, for a search pattern or a new name. `path` is the host
// directory. A path that names a device gives 68.
HostPath ResolveParent(std::string_view dos_path, std::string& last_component);

// The target of printer port 1..3 (68 for another port, or for a "|" with no command).
HostPath ResolvePrinter(int port);

// A path typed on the command line, in the form the file routines take. A host path from the
// root ("/srv/bbs/c/BRMK/BKSYS/NODEINFO.DAT") that names an existing file, or a file to create
// in an existing directory, means that host file: it is mapped back through the drive whose
// root holds it ("C:\BRMK\BKSYS\NODEINFO.DAT"), or kept as typed when no drive's root does
// (then the routines find it only while the current directory lies on no mapped drive either).
// Anything else is a DOS path ("C:\BRMK\X", "..\X", "c:/brmk/x") and is used as typed.
std::string CommandLinePath(std::string_view typed);

// One line for a message about a path that could not be found: the host path that was tried
// and the drive mapping in force, e.g.
//   "  host path tried: /srv/bbs/c/BRMK/USERS (BRMK_DRIVES=C=/srv/bbs/c)"
//   "  drive D: is not mapped (BRMK_DRIVES is not set: only C: is mapped, to /)"
std::string HostPathNote(std::string_view dos_path);

// The drive a DOS path lies on: its own letter (upper case), or the current drive; '\0' when
// it has no letter and the current directory lies under no mapped root.
char DriveOf(std::string_view dos_path);

// The host directory of a drive letter, or an empty text for an unmapped drive.
std::string DriveRoot(char drive_letter);
// The current directory as a DOS path ("C:\BRMK\NODE1"): reverse-mapped through the drive
// whose root (as written or with its symbolic links resolved) is the longest prefix of it.
std::string CurrentDosDirectory();
// Changes the current directory (and drive) to a DOS path.
[[nodiscard]] DosError ChangeDosDirectory(std::string_view dos_path);
// The DOS path of a host path, reverse-mapped as above.
std::string DosPathOf(const std::string& host_path);

// Case-insensitive (ASCII) comparison of two names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace brmk
