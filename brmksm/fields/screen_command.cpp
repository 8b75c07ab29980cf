/*
 * Turns the command keys shared by the field editors into screen commands through one constant
 * table, and tells which commands change the record. The editors handle their own keys first and
 * ask CommandOfKey last.
 */
#include "brmksm/fields/screen_command.h"

#include <iterator>

#include "console/keys.h"

namespace brmk::brmksm {
namespace {

struct CommandKey {
  int key;
  ScreenCommand command;
};

// The keys of the commands that both field editors give.
constexpr CommandKey kCommandKeys[] = {
    {key::kPgDn, ScreenCommand::kNextRecord},    {key::kPgUp, ScreenCommand::kPreviousRecord},
    {key::kCtrlPgDn, ScreenCommand::kForward20}, {key::kCtrlPgUp, ScreenCommand::kBack20},
    {key::kAltT, ScreenCommand::kFirstRecord},   {key::kAltB, ScreenCommand::kLastRecord},
    {key::kAltL, ScreenCommand::kRepeatSearch},  {key::kAltD, ScreenCommand::kDeleteUser},
    {key::kAltA, ScreenCommand::kAddUser},       {key::kAltS, ScreenCommand::kSearch},
    {key::kAltM, ScreenCommand::kConferences},   {key::kAltF, ScreenCommand::kFinance},
    {key::kF2, ScreenCommand::kTogglePage},
};
// A key added or dropped stops the build until this count is changed too.
static_assert(std::size(kCommandKeys) == 13);

}  // namespace

ScreenCommand CommandOfKey(int key) {
  for (const CommandKey& entry : kCommandKeys) {
    if (entry.key == key) {
      return entry.command;
    }
  }
  // Both editors take kNone as a key to ignore and stay in the field.
  return ScreenCommand::kNone;
}

bool IsMove(ScreenCommand command) {
  switch (command) {
    case ScreenCommand::kNextRecord:
    case ScreenCommand::kPreviousRecord:
    case ScreenCommand::kForward20:
    case ScreenCommand::kBack20:
    case ScreenCommand::kFirstRecord:
    case ScreenCommand::kLastRecord:
      return true;
    // A command not listed above, kNone included, is no move.
    default:
      return false;
  }
}

}  // namespace brmk::brmksm
