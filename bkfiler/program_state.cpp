/*
 * Holds the one state object that the screens and operations share, and picks their attributes by
 * display kind.
 */
#include "bkfiler/program_state.h"

namespace brmk::bkfiler {

AttributeSet AttributesFor(bool monochrome) {
  if (monochrome) {
    // The values follow the field order of AttributeSet, so a new field needs its place in both
    // lists.
    return {7, 112, 112, 7, 112, 112};
  }
  return {112, 14, 78, 113, 14, 112};
}

ProgramState& Program() {
  // Built on the first call and kept; ResetProgram assigns over it, so references to it stay
  // valid.
  static ProgramState state;
  return state;
}

void ResetProgram() {
  // The SIG file is closed before the assignment replaces the record that holds it.
  CloseSigFile(Program().sig);
  Program() = ProgramState{};
}

}  // namespace brmk::bkfiler
