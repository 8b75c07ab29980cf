/*
 * Searches the DIR files of the current SIG and shows the hits in a paged window. The walk takes
 * the conferences in order, reads each one's list and hands every existing DIR file not met before
 * to ScanDirText, which calls back for the lines to print. The search tables and the window live
 * for one search, so duplicates and the pause count carry over between conferences. A print that
 * returns false ends the whole walk.
 */
#include "bkfiler/locate/dir_files_scan.h"

#include <string>
#include <vector>

#include "bkfiler/locate/dir_lists_of_sig.h"
#include "bkfiler/locate/output_window.h"
#include "bkfiler/locate/search_tables.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/list_frame.h"
#include "bkfiler/screen/messages.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/press_a_key.h"

namespace brmk::bkfiler {

namespace {

constexpr ScreenRect kWindow{4, 2, 23, 79};
// One column less than the window, which is 78 wide (2 to 79), so column 79 stays blank.
constexpr std::size_t kShownColumns = 77;
constexpr int kScanningAttribute = 0x0A;
constexpr int kSkippingAttribute = 0x0C;

// The colours of a file line, column by column of the window (the line's column 1 at column 2):
// the name, the size, the date and the description.
struct ColumnPaint {
  int first, last, attribute;
};
// The ranges adjoin and cover columns 2 to 79, so a file line is repainted over its full width.
constexpr ColumnPaint kFileLinePaint[] = {{2, 13, 0x0E},  {14, 15, 0x07}, {16, 22, 0x0A},
                                          {23, 24, 0x07}, {25, 32, 0x0F}, {33, 79, 0x0B}};

void PaintFileLine(int row) {
  for (const ColumnPaint& paint : kFileLinePaint) {
    PaintBox(row, paint.first, row, paint.last, paint.attribute);
  }
}

// Every occurrence of `upper_text` in the printed `line` repainted in the value attribute.
void PaintOccurrences(std::string_view line, std::string_view upper_text, int row) {
  const std::string upper = ToUpperAscii(line);
  for (std::size_t at = upper.find(upper_text); at != std::string::npos;
       at = upper.find(upper_text, at + 1)) {
    // Offset 0 lies in column 2: "ZIP" in "PKZ204G.ZIP" is found at offset 8 and painted in
    // columns 10 to 12.
    const int first = kWindow.column1 + static_cast<int>(at);
    PaintBox(row, first, row, first + static_cast<int>(upper_text.size()) - 1,
             Program().attributes.value);
  }
}

// The search over the SIG; false when Esc ended it.
bool WalkDirFiles(std::string_view upper_text, ScanFor what, SearchTables& tables,
                  PagedOutput& output) {
  const PrintLine print = [&](std::string_view line, bool file_line) {
    const std::string_view shown = line.substr(0, kShownColumns);
    int row = 0;
    // The line is painted before the pause that may follow it.
    const bool go_on = output.Print(shown, file_line ? 0x07 : 0x03, row);
    if (file_line) {
      PaintFileLine(row);
    } else {
      // Only columns 2 to 32 change; the description from column 33 on keeps the 0x03 it was
      // printed with.
      PaintBox(row, kWindow.column1, row, 32, 0x07);
    }
    if (what == ScanFor::kText) {
      // Comes after the column colours, which would otherwise cover the highlight.
      PaintOccurrences(shown, upper_text, row);
    }
    return go_on;
  };
  const SigFile& sig = Program().sig;
  std::vector<DirListEntry> records;
  for (std::int64_t c = 0; c < sig.conference_count; ++c) {
    Conference conference;
    if (ReadConference(sig, c, conference) != kOk) {
      continue;
    }
    DosError error = kOk;
    // A list passed over leaves `records` empty, so the loop below does nothing for that
    // conference.
    const ListState state = NewDirList(conference, tables.dir_lists, records, error);
    if (state == ListState::kUnreadable &&
        !output.Print("Error " + std::to_string(error) + " reading " + conference.dir_lst_path,
                      kSkippingAttribute)) {
      return false;
    }
    for (const DirListEntry& record : records) {
      if (record.dir_file.empty()) {
        continue;
      }
      if (tables.dirs.SeenBefore(record.dir_file)) {
        if (!output.Print("Skipping Duplicate DIR File: " + record.dir_file, kSkippingAttribute)) {
          return false;
        }
        continue;
      }
      if (!output.Print("Scanning: " + record.dir_file, kScanningAttribute)) {
        return false;
      }
      bool stopped = false;
      // A DIR file that is listed but missing counts as no error: only its "Scanning:" line
      // appears.
      error = FileExists(record.dir_file)
                  ? ScanDirText(record.dir_file, upper_text, what, print, stopped)
                  : kOk;
      if (stopped) {
        return false;
      }
      if (error != kOk &&
          !output.Print("Error " + std::to_string(error) + " reading " + record.dir_file,
                        kSkippingAttribute)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

void ScanSigDirFiles(std::string_view upper_text, ScanFor what, SavedScreenArea& before) {
  DrawScreenFrame();
  const std::string title = " Scanning DIR Files for `" + std::string(upper_text) + "' ";
  PrintCentred(title, 2, Program().attributes.status);
  // The centred title starts at 1 + (columns - length) / 2, and 25 characters precede the text in
  // it: on 80 columns "ZIP" gives a title of 30 that starts at 26, with the text at 51 to 53.
  const int text_column = 1 + (kScreenColumns - static_cast<int>(title.size())) / 2 + 25;
  PaintBox(2, text_column, 2, text_column + static_cast<int>(upper_text.size()) - 1,
           Program().monochrome ? 0x0F : 0x4A);
  SearchTables tables;
  PagedOutput output(kWindow);
  WalkDirFiles(upper_text, what, tables, output);
  if (const std::string notice = tables.OverflowNotice(); !notice.empty()) {
    ShowStatus(notice);
  }
  FlushKeys();
  PressAKey(before);
}

}  // namespace brmk::bkfiler
