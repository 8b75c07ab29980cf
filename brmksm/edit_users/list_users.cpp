/*
 * Shows USERS page by page and lets a bar pick one record. The outer loop prints a page and
 * advances last_shown; the inner loop handles keys until the page is left or a choice is made. All
 * paging is done by changing last_shown, because the next page starts at the record after it. The
 * user files must be open, since each line is read from disk as it is printed.
 */
#include "brmksm/edit_users/list_users.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "brmksm/program/program_state.h"
#include "brmksm/records/field_bytes.h"
#include "brmksm/records/users_record.h"
#include "brmksm_images.h"
#include "common/files.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

constexpr int kFirstListRow = 7;
constexpr int kListColumn = 4;
constexpr int kLastListColumn = 77;
constexpr int kBarAttribute = 0x0E;
// PgUp goes back this many records from the last one shown.
constexpr int kPageBackRecords = 30;

// name, 5 blanks, city and state, 5 blanks, the security level in 3 columns, 4 blanks and the
// date last called as mm/dd/yy. A record that cannot be read shows as zero bytes.
std::string ListLine(std::int32_t record) {
  UsersRecord raw{};
  static_cast<void>(ReadRecord(Program().user_files.users, record, sizeof raw, &raw));
  char level[8];
  std::snprintf(level, sizeof level, "%3d", raw.security_level);
  // The stored yymmdd is reordered for display: 940315 is shown as 03/15/94.
  const std::string yymmdd = FieldBytesText(raw.last_called);
  return FieldBytesText(raw.name) + std::string(5, ' ') + FieldBytesText(raw.city_state) +
         std::string(5, ' ') + level + std::string(4, ' ') + yymmdd.substr(2, 2) + "/" +
         yymmdd.substr(4, 2) + "/" + yymmdd.substr(0, 2);
}

void PaintLine(int line, int attribute) {
  PaintBox(kFirstListRow + line, kListColumn, kFirstListRow + line, kLastListColumn, attribute);
}

}  // namespace

std::int32_t ListUsers() {
  ProgramState& state = Program();
  const int line_attribute = state.monochrome ? 0x07 : 0x70;
  SetColor(7, 0);
  Cls();
  ShowImage(images::Brmksm(state.monochrome ? kListMonoImage : kListColourImage), 0);

  std::int32_t selected = 0;
  std::int32_t last_shown = 0;
  bool leave = false;
  // With no records the loop is skipped, so the bar is not painted on a page without lines.
  while (!leave && last_shown < state.user_files.record_count) {
    const std::int32_t first = last_shown + 1;
    int lines = 0;
    while (lines < kListLinesPerPage && last_shown < state.user_files.record_count) {
      ++last_shown;
      PrintAt(ListLine(last_shown), kFirstListRow + lines, kListColumn, line_attribute);
      ++lines;
    }
    int bar = 0;
    PaintLine(bar, kBarAttribute);
    for (;;) {
      const int key = WaitKey();
      if (key == key::kUp || key == key::kDown) {
        // The bar stops at both ends instead of wrapping; on a last page of 4 lines it stays
        // within 0 to 3.
        const int moved = std::clamp(bar + (key == key::kDown ? 1 : -1), 0, lines - 1);
        PaintLine(bar, line_attribute);
        bar = moved;
        PaintLine(bar, kBarAttribute);
        continue;
      }
      if (key == key::kEnter) {
        const std::int32_t record = first + bar;
        if (record >= 1 && record <= state.user_files.record_count) {
          state.current_record = record;
          selected = record;
        }
        leave = true;
        break;
      }
      if (key == key::kEsc || key == key::kSpace || key == key::kCtrlK) {
        leave = true;
        break;
      }
      if ((key == key::kPgDn && last_shown == state.user_files.record_count) ||
          (key == key::kPgUp && last_shown <= kListLinesPerPage)) {
        continue;
      }
      ClearBox(kFirstListRow, kListColumn, kFirstListRow + kListLinesPerPage - 1, kLastListColumn,
               line_attribute);
      if (key == key::kPgUp) {
        // Two full pages back from the end of this one: 45 becomes 15, so the page shown next
        // starts at 16. From a short last page ending at 40 it starts at 11, and the lower bound 0
        // makes a page ending at 20 go back to record 1.
        last_shown = std::max(0, last_shown - kPageBackRecords);
      }
      break;
    }
  }
  // Reached without a choice when USERS is empty or when a paging key was pressed on the last
  // page; one more key then ends the listing with result 0.
  if (!leave) {
    WaitKey();
  }
  SetColor(7, 0);
  Cls();
  return selected;
}

}  // namespace brmk::brmksm
