#include "bkfiler/edit/edit_dir_files.h"

#include <optional>
#include <vector>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/dirdata/dir_list.h"
#include "bkfiler/dirdata/load_dir.h"
#include "bkfiler/dirdata/save_dir.h"
#include "bkfiler/edit/conference_list.h"
#include "bkfiler/edit/dir_choice.h"
#include "bkfiler/edit/include_question.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/editor_frame.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kPauseBeforeLoadTicks = 9;

// The DIRs of the chosen conference; nothing when its DIR.LST cannot be read.
std::optional<std::vector<ConferenceDir>> DirsOf(const Conference& conference) {
  std::vector<DirListEntry> listed;
  if (!conference.dir_lst_path.empty() && ReadDirList(conference.dir_lst_path, listed) != kOk) {
    return std::nullopt;
  }
  return DirsOfConference(conference, listed);
}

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
    const std::optional<std::vector<ConferenceDir>> dirs =
        ReadConference(state.sig, *conference, record) == kOk ? DirsOf(record) : std::nullopt;
    if (!dirs) {
      ErrorTone();
      return kBackToMenu;
    }
    const std::optional<ConferenceDir> chosen = ChooseDir(*dirs, state.chosen_dir);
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
    WaitTicks(kPauseBeforeLoadTicks);
    DrawEditorFrame();
    DirFile dir;
    const LoadResult loaded = LoadDirFile(request, dir);
    if (!loaded.loaded) {
      return loaded.flow;
    }
    // The outcome has been shown; the conference list comes back in any case.
    static_cast<void>(SaveOrDiscard(dir, SortOrderOf(state.settings, chosen->kind),
                                    /*sort_requested=*/false, /*batch=*/false));
  }
}

}  // namespace brmk::bkfiler
