/*
 * Replaces the entry rows on the screen with the description stored in the entry's own archive.
 * The file name is taken from the row being edited, the archive is located and read, and the rows
 * are cleared only once replacement lines exist. Each early return therefore leaves the entry as
 * it was.
 */
#include "bkfiler/fileops/file_id_diz.h"

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/fileops/archive_members.h"
#include "bkfiler/fileops/notices.h"
#include "bkfiler/screen/entry_rows.h"
#include "common/text.h"
#include "common/text_file.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kKeptFileLineColumns = 33;
// 31 blanks and "| " make 33 columns, so further lines start under the text of the first.
constexpr std::size_t kContinuationIndent = 31;

}  // namespace

std::vector<std::string> LinesFromDiz(const std::string& file_line, const std::string& diz_text) {
  std::vector<std::string> lines;
  for (const std::string& diz_line : SplitTextLines(diz_text)) {
    if (static_cast<int>(lines.size()) == kEntryRowCount) {
      break;
    }
    lines.push_back(lines.empty() ? FittedText(file_line, kKeptFileLineColumns) + diz_line
                                  : std::string(kContinuationIndent, ' ') + "| " + diz_line);
  }
  return lines;
}

bool InsertFileIdDiz(const DirPlace& place, bool automatic) {
  const std::string file_line = EntryRow(kFileLineRow);
  const std::string name = TrimRight(file_line.substr(0, kFileNameColumns));
  const std::optional<std::string> directory =
      LocateFile(name, place.download_path, place.dlpath_lst_path);
  if (!directory) {
    if (!automatic) {
      ShowFileNotLocated();
    }
    return false;
  }
  const std::string path = PathInDirectory(*directory, name);
  std::string diz;
  std::vector<std::string> lines;
  if (ReadFileIdDiz(path, KindOfFile(path), diz)) {
    lines = LinesFromDiz(file_line, diz);
  }
  // Also empty when the file is no archive, as ReadFileIdDiz then returns false and no lines are
  // made.
  if (lines.empty()) {
    if (!automatic) {
      ShowNoFileIdDiz();
    }
    return false;
  }
  ClearBox(kFileLineRow, 1, kFileLineRow, kScreenColumns, 0xFF);
  ClearBox(kFirstDescriptionRow, 1, kLastEntryRow, kScreenColumns, 3);
  WriteEntryLines(lines);
  return true;
}

}  // namespace brmk::bkfiler
