/*
 * Chooses how to show the file named on the screen's file line. The name is read from the row, its
 * directory located and its kind worked out from the path, which leads to the archive, picture or
 * text branch. Archives and pictures go to a configured outside command first; the member listing
 * or ShowPicture takes over only when no such command can be formed. ArchiveListing just builds
 * text lines, and ViewLines pages them.
 */
#include "bkfiler/fileops/file_view.h"

#include <cstdio>
#include <optional>

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/fileops/archive_kind.h"
#include "bkfiler/fileops/host_path.h"
#include "bkfiler/fileops/notices.h"
#include "bkfiler/fileops/outside_command.h"
#include "bkfiler/fileops/picture_view.h"
#include "bkfiler/fileops/text_viewer.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/entry_rows.h"
#include "common/text.h"

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kNameColumns = 40;

// Only the name is fitted to a width here. The size goes in as it comes, so callers pass it 11
// characters wide, as the heading and the dashes are, or the columns shift.
std::string MemberLine(std::string_view name, const std::string& size, const std::string& when) {
  return " " + FittedText(name, kNameColumns) + " " + size + "  " + when;
}

void ViewArchive(const std::string& path, FileKind kind, const std::string& name) {
  if (const std::optional<std::string> host = AbsoluteHostPathOf(path)) {
    // Once a command is formed, the view ends here however the program fares. The listing below is
    // reached when the path does not resolve, the setting is empty or its program is not found.
    if (const auto command = ConfiguredCommand(Program().settings.archive_utility, *host)) {
      RunCommandAndPause(*command);
      return;
    }
  }
  std::vector<ArchiveMember> members;
  if (const DosError error = ListArchive(path, kind, members); error != kOk) {
    ShowOperationNotice(kind == FileKind::kArj && error == kFileNotFound
                            ? " The arj command is not installed: ARJ archives cannot be read "
                            : " " + name + " cannot be read as an archive (" +
                                  std::string(ErrorTextOf(error)) + ") ");
    return;
  }
  ViewLines(ArchiveListing(members), name);
}

void ViewPicture(const std::string& path) {
  const std::optional<std::string> host = AbsoluteHostPathOf(path);
  if (!host) {
    ShowFileNotLocated();
    return;
  }
  if (const auto command = ConfiguredCommand(Program().settings.gif_viewer, *host)) {
    RunCommandAndPause(*command);
    return;
  }
  if (!ShowPicture(*host)) {
    ShowOperationNotice(" No GIF viewer is set, and chafa is not installed ");
  }
}

}  // namespace

std::vector<std::string> ArchiveListing(const std::vector<ArchiveMember>& members) {
  std::vector<std::string> lines;
  lines.push_back(MemberLine("Name", "     Length", "  Date     Time"));
  lines.push_back(MemberLine(std::string(kNameColumns, '-'), "-----------", "-------- -----"));
  std::int64_t total_bytes = 0;
  for (const ArchiveMember& member : members) {
    char size[16];
    // The 11 is a minimum width: a longer number widens its field, and snprintf cuts it at 15
    // characters to stay in the buffer.
    std::snprintf(size, sizeof size, "%11lld", static_cast<long long>(member.size_bytes));
    char when[24] = "";
    // A member whose year is 0 or less keeps an empty date field. The remainders give two digits
    // each, so 1996 is shown as 96 and 2004 as 04.
    if (member.year > 0) {
      std::snprintf(when, sizeof when, "%02d-%02d-%02d %02d:%02d", member.month % 100,
                    member.day % 100, member.year % 100, member.hour % 100, member.minute % 100);
    }
    lines.push_back(MemberLine(member.name, size, when));
    total_bytes += member.size_bytes;
  }
  lines.push_back(MemberLine(std::string(kNameColumns, '-'), "-----------", ""));
  char total[16];
  std::snprintf(total, sizeof total, "%11lld", static_cast<long long>(total_bytes));
  lines.push_back(MemberLine(
      std::to_string(members.size()) + (members.size() == 1 ? " file" : " files"), total, ""));
  return lines;
}

void ViewEntryFile(const DirPlace& place) {
  // The name comes from the row on the screen with its trailing blanks removed, since the field is
  // padded to its full width.
  const std::string name = TrimRight(EntryRow(kFileLineRow).substr(0, kFileNameColumns));
  const std::optional<std::string> directory =
      LocateFile(name, place.download_path, place.dlpath_lst_path);
  if (!directory) {
    ShowFileNotLocated();
    return;
  }
  const std::string path = PathInDirectory(*directory, name);
  const FileKind kind = KindOfFile(path);
  if (IsArchive(kind)) {
    ViewArchive(path, kind, name);
  } else if (kind == FileKind::kGif) {
    ViewPicture(path);
  } else {
    ViewTextFile(path, name);
  }
}

}  // namespace brmk::bkfiler
