/*
 * Lets the operator switch the registration and co-SysOp marks of the current user, one conference
 * at a time. A page is drawn, then one mark is edited, and the way its field was left decides
 * whether the other mark, another conference, another page or another user comes next. Marks go
 * straight into the user's bit maps in memory. Writing them to the files is left to the caller,
 * which goes by the editor's modified flag.
 */
#include "brmksm/conferences/conference_screen.h"

#include <string>
#include <string_view>

#include "brmksm/conferences/conference_pages.h"
#include "brmksm/edit_users/user_form_fields.h"
#include "brmksm/fields/field_editing.h"
#include "brmksm/fields/text_field_editor.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "common/sig_files.h"
#include "console/console.h"

namespace brmk::brmksm {
namespace {

constexpr int kPromptRow = 23;
constexpr int kPromptColumn = 10;
constexpr int kNameChars = 20;

enum class Mark { kRegistration, kCoSysop };

// Returns a reference, so setting or clearing a bit through it changes the user in memory.
ConferenceMap& MapOf(Mark mark) {
  CurrentUser& user = Program().user;
  return mark == Mark::kRegistration ? user.registration : user.co_sysop;
}

std::string MarkText(Mark mark, int conference) {
  return TestBit(MapOf(mark), conference) ? "X" : " ";
}

// The page of the selection: every slot cleared, then one slot per conference of the page.
void ShowPage(const ConferencePages& pages) {
  const ProgramState& state = Program();
  const int field = state.attributes.field;
  // Both boxes are cleared because a last page may be short: with 40 conferences it fills only the
  // left box, and the right one would keep the previous page's rows.
  ClearBox(10, 6, 17, 38, field);
  ClearBox(10, 44, 17, 76, field);
  const int text_attribute = state.monochrome ? 0x07 : 0x70;
  const int mark_attribute = state.monochrome ? 0x07 : 0x7E;
  for (int conference = pages.page_first(); conference < pages.page_end(); ++conference) {
    const SlotPlace place = PlaceOfSlot(conference - pages.page_first());
    const std::string number = std::to_string(conference);
    // Right-aligns the number: 12 in the left box, ending at column 10, starts at column 9.
    PrintAt(number, place.row, place.number_end_column - static_cast<int>(number.size()) + 1,
            text_attribute);
    std::string name;
    // The list of names may be shorter than the conference count; a conference without a name gets
    // a blank one.
    if (static_cast<std::size_t>(conference) < state.conference_names.size()) {
      name = state.conference_names[static_cast<std::size_t>(conference)];
    }
    // Pads or cuts to 20 characters, so a name from column 13 ends at 32, short of the mark at 35.
    name.resize(kNameChars, ' ');
    PrintAt(name, place.row, place.name_column, text_attribute);
    PrintAt(MarkText(Mark::kRegistration, conference), place.row, place.registration_column,
            mark_attribute);
    PrintAt(MarkText(Mark::kCoSysop, conference), place.row, place.co_sysop_column, mark_attribute);
  }
}

FieldContext MarkContext() {
  const ProgramState& state = Program();
  FieldContext context;
  context.editing_attribute = state.attributes.editor_first;
  context.field_attribute = state.attributes.field;
  context.mode = FieldMode::kSingleKey;
  return context;
}

// These two commands change the user here; the plain next and previous record commands turn pages
// instead.
bool IsUserMove(const FieldResult& result) {
  return result.exit == FieldExit::kCommand &&
         (result.command == ScreenCommand::kForward20 || result.command == ScreenCommand::kBack20);
}

// Edits one mark of the selected conference with its prompt on row 23. Unless the field was
// left for another user, the mark sets the bit ("X") or clears it (anything else).
FieldResult EditMark(const ConferencePages& pages, Mark mark) {
  const ProgramState& state = Program();
  constexpr std::string_view kRegistrationPrompt =
      "   Enter an 'X' to Register or a ' ' (SPACE) to Unregister  ";
  constexpr std::string_view kCoSysopPrompt =
      "  'X' gives Co-Sysop Privileges for this Conf. A ' ' denies  ";
  PrintAt(mark == Mark::kRegistration ? kRegistrationPrompt : kCoSysopPrompt, kPromptRow,
          kPromptColumn, state.monochrome ? 0x70 : ColourAttribute(0, 11));
  FieldEditor().help_context =
      mark == Mark::kRegistration ? kRegistrationMarkHelp : kCoSysopMarkHelp;
  const SlotPlace place = PlaceOfSlot(pages.slot());
  const int column =
      mark == Mark::kRegistration ? place.registration_column : place.co_sysop_column;
  // The field starts from the stored bit, so a value left as it was puts the same bit back.
  std::string value = MarkText(mark, pages.selected());
  Locate(place.row, column);
  const FieldResult result = EditTextField(value, column, 1, TextInput::kUpperCase, MarkContext());
  if (!IsUserMove(result)) {
    if (value == "X") {
      SetBit(MapOf(mark), pages.selected());
    } else {
      ClearBit(MapOf(mark), pages.selected());
    }
  }
  return result;
}

}  // namespace

// The page position lives only in this call, so after a move to another user the screen starts
// again at conference 0.
ScreenCommand ConferenceScreen(bool reentered) {
  ProgramState& state = Program();
  // On re-entry the background is still on the screen; only the name, the record line and the page
  // have to be drawn over it.
  if (!reentered) {
    SetColor(7, 0);
    Cls();
    ShowImage(images::Brmksm(state.monochrome ? kConferencesMonoImage : kConferencesColourImage),
              0);
  }
  PrintAt(state.user.fields.name, 5, 21, state.monochrome ? 0x0F : 0x71);
  PrintAt(RecordLineText(), 5, 63, state.attributes.field);
  ConferencePages pages(state.user_files.conferences);
  ShowPage(pages);
  for (;;) {
    // A mark typed, a blank, Enter, Tab, Left and Right go over to the other mark of the same
    // conference, and from there back.
    Mark mark = Mark::kRegistration;
    // Each round begins at the registration mark, also after a move made from the co-SysOp mark.
    FieldResult result = EditMark(pages, mark);
    while (!IsUserMove(result) && result.command == ScreenCommand::kOtherMark) {
      mark = mark == Mark::kRegistration ? Mark::kCoSysop : Mark::kRegistration;
      result = EditMark(pages, mark);
    }
    // Translated to a single step, because the caller passes the result to MovedRecord: from
    // record 5 the next user is 6, whereas kForward20 would give 25.
    if (IsUserMove(result)) {
      return result.command == ScreenCommand::kForward20 ? ScreenCommand::kNextRecord
                                                         : ScreenCommand::kPreviousRecord;
    }
    bool page_shown = false;
    switch (result.exit) {
      case FieldExit::kPrevious:
        page_shown = pages.Up();
        break;
      case FieldExit::kNext:
        page_shown = pages.Down();
        break;
      case FieldExit::kCommand:
        // User moves have already returned above, so the record commands that reach this point can
        // only mean pages.
        if (result.command == ScreenCommand::kNextRecord) {
          page_shown = pages.PageDown();
        } else if (result.command == ScreenCommand::kPreviousRecord) {
          page_shown = pages.PageUp();
        } else {
          // Leaving writes the user, changed or not.
          FieldEditor().modified = true;
          // kNone makes the caller draw the form's first page anew, which is needed since this
          // screen has replaced it.
          return ScreenCommand::kNone;
        }
        break;
    }
    // A move within the page needs no redrawing, as the next EditMark places the cursor by the new
    // slot.
    if (page_shown) {
      ShowPage(pages);
    }
  }
}

}  // namespace brmk::brmksm
