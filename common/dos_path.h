#pragma once
// DOS paths on the host: drive letters mapped through BRMK_DRIVES ("C=/srv/bbs;D=/mnt/cd";
// without it C: is /), "\" and "/" both separating components, and every component looked up
// case-insensitively (an exact spelling wins). Devices: NUL, LPT1..LPT3 (BRMK_LPTn: a device
// file or "|command", default "|lp").

#include <string>
#include <string_view>
#include <vector>

namespace brmk {

enum class DeviceKind { kNone, kNull, kPrinter };

struct HostPath {
  int error = 0;          // 0, or 64, 76, 77 ...
  std::string path;       // the host path (for a device: /dev/null or the printer target)
  DeviceKind device = DeviceKind::kNone;
  std::vector<std::string> printer_command;  // set for a "|command" printer
};

// Maps a DOS path whose every component must exist (an exact-case match wins, otherwise the
// first case-insensitive match). A missing last component gives 53, a missing directory 76.
HostPath ResolveExisting(std::string_view dos_path);
// Maps a DOS path for creating: the directories must exist (76 otherwise); an existing file of
// the same name in another case is used, otherwise the last component keeps the given spelling.
HostPath ResolveForCreate(std::string_view dos_path);

// The host directory of a drive letter, or an empty text for an unmapped drive.
std::string DriveRoot(char drive_letter);
// The current directory as a DOS path ("C:\BRMK\NODE1"): reverse-mapped through the drive
// whose root is the longest prefix of it.
std::string CurrentDosDirectory();
// Changes the current directory (and drive) to a DOS path.
int ChangeDosDirectory(std::string_view dos_path);
// The DOS path of a host path, reverse-mapped as above.
std::string DosPathOf(const std::string& host_path);

// Case-insensitive (ASCII) comparison of two names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace brmk
