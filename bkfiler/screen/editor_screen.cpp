/*
 * Paints the DIR file editor's screen below the header and keeps its changing values up to date.
 * DrawEditorRows lays down the attributes and fixed texts, then calls ShowStatusRow, which
 * overwrites just the indicator values, the date and the time and so can be called again on its
 * own. The header values are printed at fixed places in fields of constant width, so that a new
 * value covers the old one.
 */
#include "bkfiler/screen/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bkfiler/program_state.h"
#include "bkfiler/screen/entry_rows.h"
#include "common/clock.h"
#include "console/console.h"
#include "console/ui/insert_state.h"

namespace brmk::bkfiler {

namespace {

constexpr int kStatusRow = 23;
constexpr char kRule = '\xC4';  // ─

std::string Number(int value, int width) {
  char text[16];
  // Pads on the left: 42 in a width of 5 becomes three blanks and "42". The width is a minimum, so
  // a longer number would run on to the right.
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

std::string_view OnOff(bool on) {
  // The blank after "On" makes both words three characters long; without it the last "f" of "Off"
  // would stay on the screen.
  return on ? "On " : "Off";
}

}  // namespace

void DrawEditorRows() {
  const ProgramState& state = Program();
  ClearBox(6, 1, kScreenRows, kScreenColumns, 7);
  // One attribute for each stretch of the file line; columns 22 and 23 keep the 7 of the box
  // above. Entry text is later written without touching attributes, so they have to be laid down
  // here.
  PaintBox(kFileLineRow, 1, kFileLineRow, 14, 14);
  PaintBox(kFileLineRow, 15, kFileLineRow, 21, 10);
  PaintBox(kFileLineRow, 24, kFileLineRow, 31, 15);
  PaintBox(kFileLineRow, 32, kFileLineRow, kScreenColumns, 11);
  PaintBox(kFirstDescriptionRow, 1, kLastEntryRow, kScreenColumns, 3);
  PrintAt(std::string(kScreenColumns, kRule), kStatusRow, 1, 4);
  // Starting in column 2, this text puts its three values at columns 9, 20 and 31, the places
  // ShowStatusRow writes to. Moving one means moving the other.
  PrintAt(" Caps: Off   Ins: Off   Num: Off ", kStatusRow, 2, 15);
  // The middle one of the three blanks between two indicators, at columns 13 and 24, becomes a
  // piece of the rule again.
  PrintAt(std::string(1, kRule), kStatusRow, 13, 12);
  PrintAt(std::string(1, kRule), kStatusRow, 24, 12);
  const int keys = state.monochrome ? 112 : 113;
  PaintBox(24, 1, 25, kScreenColumns, keys);
  PrintAt("F1=Help   F2=View   F3=Delete   F4=Copy   F5=DrvSpc   F6=FindTxt   F7=RptSrch", 24, 2,
          keys);
  // The four hex escapes are the arrow glyphs of the DOS character set; the "=" behind them ends
  // the last escape, as it is no hex digit.
  PrintAt("Alt-M=Move a File   Alt-A=Add a Rec   PgDn=Next   PgUp=Prev  \x18\x19\x1A\x1B=MovCsr",
          25, 4, keys);
  ShowStatusRow();
}

int ShowStatusRow() {
  PrintAt(OnOff(false), kStatusRow, 9, 15);
  PrintAt(OnOff(KeyboardInsertState().on()), kStatusRow, 20, 15);
  PrintAt(OnOff(false), kStatusRow, 31, 15);
  const LocalDateTime now = CurrentDateTime();
  char date[16];
  // The remainders hold each part to two digits, so the year 1999 shows as 99 and the text keeps
  // its width.
  std::snprintf(date, sizeof date, " %02d/%02d/%02d ", now.month % 100, now.day % 100,
                now.year % 100);
  char time[16];
  std::snprintf(time, sizeof time, " %02d:%02d:%02d ", now.hour % 100, now.minute % 100,
                now.second % 100);
  PrintAt(date, kStatusRow, 55, 7);
  PrintAt(time, kStatusRow, 70, 7);
  // The part of the current second still to run, in ticks: at 75 hundredths a quarter of
  // kTicksPerSecond is left. Rounding up avoids a wake-up before the second has turned, and the
  // lower bound of 1 rules out a wait of no ticks.
  return std::max(1, static_cast<int>(std::ceil((100 - now.hundredths) * kTicksPerSecond / 100)));
}

void ShowCursorShape() {
  const bool monochrome = Program().monochrome;
  if (KeyboardInsertState().on()) {
    // The last two arguments are the first and last line of the cursor shape: a start of 0 or 5
    // makes the tall block, 6 or 12 below the underline.
    Locate(std::nullopt, std::nullopt, true, monochrome ? 0 : 5, monochrome ? 7 : 14);
  } else {
    Locate(std::nullopt, std::nullopt, true, monochrome ? 6 : 12, monochrome ? 7 : 13);
  }
}

void ShowEntryNumber(int entry) {
  PrintAt(Number(entry, 5), 3, 64, Program().attributes.value);
}

void ShowEntryCount(int count) {
  PrintAt(Number(count, 5), 3, 73, Program().attributes.value);
}

void ShowMarks(const DirEntry& entry, int conference, int dir_number) {
  const int value = Program().attributes.value;
  std::int16_t action = entry.action;
  // While conference 3, DIR 2 is edited, an entry without an action but with target 3/5 shows as a
  // move. Only the local copy changes; the entry keeps kNoAction.
  if (action == kNoAction &&
      (entry.target_conference != conference || entry.target_dir != dir_number)) {
    action = kMoveAction;
  }
  std::string_view word = "None  ";
  switch (action) {
    case kCopyAction:
      word = "Copy  ";
      break;
    case kDeleteAction:
      word = "Delete";
      break;
    case kMoveAction:
      word = "Move  ";
      break;
    default:
      break;
  }
  PrintAt(Number(entry.target_conference, 4), 4, 4, value);
  PrintAt(Number(entry.target_dir, 4), 4, 10, value);
  PrintAt(word, 4, 16, value);
}

void ShowNotInDownloadPath(bool not_there) {
  // The blank wipes out an "L" left by the entry shown before.
  PrintAt(not_there ? "L" : " ", 4, 59, Program().attributes.value);
}

}  // namespace brmk::bkfiler
