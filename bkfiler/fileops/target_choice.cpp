#include "bkfiler/fileops/target_choice.h"

#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/edit/conference_list.h"
#include "bkfiler/edit/dir_choice.h"
#include "bkfiler/program_state.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/saved_area.h"
#include "mkbktext/line_editor.h"

namespace brmk::bkfiler {

namespace {

constexpr int kFieldRow = 4;
constexpr int kConferenceColumn = 4;
constexpr int kDirColumn = 10;
constexpr int kFieldWidth = 4;
constexpr int kEditAttribute = 0x4E;

enum class Typed { kNumber, kEmpty, kEsc };

// A number typed into the 4-column field at `column` of row 4.
Typed TypeNumber(int column, int& number) {
  std::string field(kFieldWidth, ' ');
  int length = 0;
  LineEditorOptions options;
  options.numbers_only = true;
  const int key = EditLine(field, length, options, Program().attributes.value, kEditAttribute,
                           kFieldRow, column);
  if (key == key::kEsc) {
    return Typed::kEsc;
  }
  if (length == 0) {
    return Typed::kEmpty;
  }
  number = IntegerValue(field);
  return Typed::kNumber;
}

// The DIRs of `conference` that name a DIR file; nothing when its DIR.LST cannot be read.
std::optional<std::vector<ConferenceDir>> DirsOf(int conference) {
  Conference record;
  std::vector<ConferenceDir> dirs;
  if (ReadConferenceDirs(Program().sig, conference, record, dirs) != kOk) {
    return std::nullopt;
  }
  return dirs;
}

bool NamesDir(const std::vector<ConferenceDir>& dirs, int number) {
  return number >= 1 && number <= static_cast<int>(dirs.size()) &&
         !dirs[static_cast<std::size_t>(number - 1)].dir_file.empty();
}

bool HasNamedDir(const std::vector<ConferenceDir>& dirs) {
  for (const ConferenceDir& dir : dirs) {
    if (!dir.dir_file.empty()) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Target> ChooseTarget(std::int16_t action, const DirPlace& place) {
  const ProgramState& state = Program();
  SavedScreenArea before;
  ClearBox(24, 1, 25, kScreenColumns, 7);
  PrintAt(" Select a Target Conference & DIR File (ESC=List) ", 25, 15,
          state.monochrome ? 112 : 116);
  PrintAt(action == kCopyAction ? "Copy  " : "Move  ", kFieldRow, 16, state.attributes.value);

  Target target{place.conference, place.dir_number};
  bool conference_list = false;
  for (;;) {
    int number = 0;
    const Typed typed = TypeNumber(kConferenceColumn, number);
    if (typed == Typed::kEsc) {
      conference_list = true;
      break;
    }
    if (typed == Typed::kEmpty) {
      return std::nullopt;
    }
    if (number >= 0 && number < state.sig.conference_count) {
      target.conference = number;
      break;
    }
  }
  if (!conference_list) {
    const std::optional<std::vector<ConferenceDir>> dirs = DirsOf(target.conference);
    if (!dirs || !HasNamedDir(*dirs)) {
      ErrorTone();
      return std::nullopt;
    }
    for (;;) {
      int number = 0;
      const Typed typed = TypeNumber(kDirColumn, number);
      if (typed == Typed::kEsc) {
        break;  // to the DIR list of the conference typed
      }
      if (typed == Typed::kEmpty) {
        return std::nullopt;
      }
      if (NamesDir(*dirs, number)) {
        target.dir = number;
        return target;
      }
    }
  }
  // Esc in the conference field: the conference list, then the DIR list; Esc in the DIR field:
  // the DIR list of the conference typed. Either way the DIR list is for the conference chosen
  // or typed last.
  if (conference_list) {
    if (const std::optional<int> chosen =
            ChooseConference(target.conference, " Select a Conference to RECEIVE the File ")) {
      target.conference = *chosen;
    }
  }
  const std::optional<std::vector<ConferenceDir>> dirs = DirsOf(target.conference);
  if (!dirs || !HasNamedDir(*dirs)) {
    ErrorTone();
    return std::nullopt;
  }
  if (const std::optional<ConferenceDir> chosen =
          ChooseDir(*dirs, target.dir, " Select a DIR to RECEIVE the File ", true)) {
    target.dir = chosen->number;
  }
  return target;
}

}  // namespace brmk::bkfiler
