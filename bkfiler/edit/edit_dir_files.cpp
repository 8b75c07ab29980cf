/*
 * Runs the cycle of choosing a conference and a DIR, loading the DIR file, editing it and saving
 * it, until a choice is given up or a step before editing fails. Both choices are kept in the
 * program state, so each pass opens its lists on what was chosen before. The loaded DIR and its
 * editor live for one pass; the editor points to the DIR, and the save step reads the sort request
 * the editor left behind.
 */
#include "bkfiler/edit/edit_dir_files.h"

#include <optional>
#include <vector>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/dirdata/load_dir.h"
#include "bkfiler/dirdata/save_dir.h"
#include "bkfiler/edit/conference_list.h"
#include "bkfiler/edit/dir_choice.h"
#include "bkfiler/edit/entry_editor.h"
#include "bkfiler/edit/include_question.h"
#include "bkfiler/fileops/carry_out_marks.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/editor_frame.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kPauseBeforeLoadTicks = 9;

}  // namespace

Flow EditDirFiles() {
  ProgramState& state = Program();
  for (;;) {
    const std::optional<int> conference = ChooseConference(state.chosen_conference);
    if (!conference) {
      return kBackToMenu;
    }
    state.chosen_conference = *conference;
    Conference record;
    std::vector<ConferenceDir> dirs;
    if (ReadConferenceDirs(state.sig, *conference, record, dirs) != kOk) {
      ErrorTone();
      return kBackToMenu;
    }
    const std::optional<ConferenceDir> chosen = ChooseDir(dirs, state.chosen_dir);
    if (!chosen) {
      return kBackToMenu;
    }
    state.chosen_dir = chosen->number;

    LoadRequest request;
    request.dir_file = chosen->dir_file;
    request.download_path = chosen->download_path;
    request.conference = *conference;
    request.dir_number = chosen->number;
    request.on_disk = AskIncludeFilesOnDisk(chosen->download_path, request.include_from_disk);
    // Leaves the answer on row 24 readable for a moment before the editor frame is drawn.
    WaitTicks(kPauseBeforeLoadTicks);
    DrawEditorFrame();
    DirFile dir;
    const LoadResult loaded = LoadDirFile(request, dir);
    if (!loaded.loaded) {
      return loaded.flow;
    }
    EntryEditor editor;
    editor.dir = &dir;
    editor.place = {*conference, chosen->number, chosen->download_path, record.dlpath_lst_path};
    EditEntries(editor);
    // The outcome has been shown; the conference list comes back in any case.
    static_cast<void>(SaveOrDiscard(
        dir, SortOrderOf(state.settings, chosen->kind), editor.sort_requested, /*batch=*/false,
        [&editor](DirFile& marked) { CarryOutMarks(marked, editor.place); }));
    if (editor.sort_requested) {
      // One Enter is for the conference list and one for the DIR list, both opening on the stored
      // choice; the question about files on disk then waits for a real key.
      StuffKeys("\r\r");  // the same conference and DIR are chosen again
    }
  }
}

}  // namespace brmk::bkfiler
