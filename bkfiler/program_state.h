#pragma once
// The program-wide state of the file utility, kept for the length of one run. Every screen and
// operation reads it through Program().

#include <cstdint>
#include <string>

#include "bkfiler/start/settings.h"
#include "common/sig_files.h"
#include "common/srconfig.h"

namespace brmk::bkfiler {

// The attributes of the screens, chosen from the display kind.
struct AttributeSet {
  int menu_normal = 0;
  int menu_highlight = 0;
  int status = 0;  // the status line
  int value = 0;   // entry numbers, targets, found text
  int sig_highlight = 0;
  int list_highlight = 0;  // the conference and DIR lists
};

AttributeSet AttributesFor(bool monochrome);

// The last copy or move target chosen in the DIR file editor, which Ctrl-R gives another entry.
struct RememberedMark {
  bool set = false;
  int conference = 0;
  int dir = 0;
  std::int16_t action = 0;  // 'C' copy or 'M' move
};

struct ProgramState {
  std::string command_tail;           // upper-cased, without the "SIG:" part
  std::string command_tail_as_typed;  // the same in the case it was typed in
  std::string start_directory;        // DOS path current at start-up
  bool from_brmksm = false;           // "INBRMK" was typed ahead
  bool dirs_changed = false;          // a DIR file or a download directory was changed
  bool batch_sort = false;            // "/SORT"
  bool batch_list = false;            // "/LIST"
  bool monochrome = false;
  AttributeSet attributes;

  Settings settings;   // BKFILER.CFG
  FilerConfig config;  // the SRCONFIG lines the program keeps

  int sig_number = 0;
  std::string sig_file_path;
  SigFile sig;  // open for reading while the SIG is current

  int menu_item = 1;          // the main-menu item chosen last
  int chosen_conference = 0;  // the conference and the DIR chosen last in Edit DIR Files
  int chosen_dir = 1;

  // What the DIR file editor keeps from one DIR file to the next; the main menu forgets both
  // after its items B to E.
  std::string last_search_text;  // F6, F7
  RememberedMark last_mark;      // Ctrl-R
};

ProgramState& Program();
// Closes every file the state holds and starts a fresh state (a new run).
void ResetProgram();

}  // namespace brmk::bkfiler
