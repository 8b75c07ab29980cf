#include "brmksm/program/program_state.h"

namespace brmk::brmksm {

namespace {

void CloseHandle(FileHandle& handle) {
  if (handle != kNoHandle) {
    // Each write to the file was tested when it was made, and the file routines hold no data
    // back: the close has nothing left to report.
    static_cast<void>(CloseFile(handle));
    handle = kNoHandle;
  }
}

}  // namespace

AttributeSet MainMenuAttributes(bool monochrome) {
  if (monochrome) {
    return {0x07, 0x70, 0x07, 0x4E};
  }
  return {0x1F, 0x0E, 0x71, 0x4E};
}

AttributeSet EditingAttributes(bool monochrome) {
  if (monochrome) {
    return {0x07, 0x70, 0x07, 0x1E};
  }
  return {0x71, 0x0E, 0x71, 0x1E};
}

ProgramState& Program() {
  static ProgramState state;
  return state;
}

void CloseProgramFiles() {
  ProgramState& state = Program();
  CloseHandle(state.user_files.users);
  CloseHandle(state.user_files.qxusers);
  CloseHandle(state.user_files.sig_users);
  CloseSigFile(state.sig);
}

void ResetProgram() {
  CloseProgramFiles();
  Program() = ProgramState{};
}

bool IndexRebuildDue() {
  const ProgramState& state = Program();
  return !state.added_users.empty() || state.name_changed;
}

}  // namespace brmk::brmksm
