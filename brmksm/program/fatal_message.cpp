/*
 * Puts a failure that ends the program both on the screen and into the closing message. Neither
 * display function ends the program itself: EndWithMessage returns the flow for it, and
 * ShowUserFileFailure leaves that to its caller.
 */
#include "brmksm/program/fatal_message.h"

#include "brmksm/program/program_state.h"
#include "common/dos_path.h"
#include "console/console.h"

namespace brmk::brmksm {

void SetEndingMessage(const std::vector<std::string>& lines) {
  SetClosingMessage(Program().warnings);
  for (const std::string& line : lines) {
    AddClosingLine(line);
  }
}

Flow EndWithMessage(const std::vector<std::string>& lines, std::string_view missing_path) {
  SetEndingMessage(lines);
  if (!missing_path.empty()) {
    // Goes to the closing message only; the screen loop below writes just `lines`.
    AddClosingLine(HostPathNote(missing_path));
  }
  Cls();
  ErrorTone();
  Locate(10, 1);
  SetColor(10, 0);
  for (const std::string& line : lines) {
    WriteTeletype(line + "\r\n");
  }
  SetColor(7, 0);
  WriteTeletype("\r\n");
  return kEndAfterFailure;
}

std::string_view UserFileFailureMessage(UserFileFailure failure) {
  switch (failure) {
    case UserFileFailure::kReadingUsers:
      return kUsersReadFailure;
    case UserFileFailure::kWritingUsers:
      return kUsersWriteFailure;
    case UserFileFailure::kQxUsers:
      return kQxUsersFailure;
  }
  // Reached only by a value outside the enumerators.
  return kUsersWriteFailure;
}

void ShowUserFileFailure(UserFileFailure failure) {
  const std::string message(UserFileFailureMessage(failure));
  SetEndingMessage({message});
  ErrorTone();
  SetColor(7, 0);
  Cls();
  Locate(12, 1);
  WriteTeletype(message + "\r\n\r\n");
  // No key is awaited here, so this pause is what leaves time to read the message.
  WaitTicks(kUserFileFailureWaitTicks);
}

}  // namespace brmk::brmksm
