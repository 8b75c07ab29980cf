#include "brmksm/print/print_user_records.h"

#include <string>

#include "brmksm/print/print_layouts.h"
#include "brmksm/program/failure_box.h"
#include "brmksm/program/fatal_message.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/user_records.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/files.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

enum class PrintStep { kOpen, kWrite, kClose };

// The error tone and a box that tells what failed, until a key is pressed.
void ShowPrinterFailure(PrintStep step, int port, DosError error) {
  const std::string printer = "LPT" + std::to_string(port);
  const std::string reason = " (" + std::string(ErrorTextOf(error)) + ").";
  switch (step) {
    case PrintStep::kOpen:
      ShowFailureBox("Nothing printed: " + printer + " cannot be opened" + reason);
      break;
    case PrintStep::kWrite:
      ShowFailureBox("Printing stopped: " + printer + " took no more output" + reason);
      break;
    case PrintStep::kClose:
      ShowFailureBox("Printing failed: " + printer + " reported an error" + reason);
      break;
  }
}

// The printer while a listing is sent to it: the first failure stops the output and is kept.
class Printer {
 public:
  explicit Printer(int port) : port_(port) { error_ = OpenPrinter(port, handle_); }

  bool failed() const { return error_ != kOk; }

  void Write(const std::string& text) {
    if (failed() || text.empty()) {
      return;
    }
    error_ = WriteBytes(handle_, text.data(), text.size());
    if (failed()) {
      step_ = PrintStep::kWrite;
    }
  }

  // Closes the printer when the program is to end for another failure, which is the one told.
  void Abandon() {
    if (handle_ != kNoHandle) {
      static_cast<void>(CloseFile(handle_));
      handle_ = kNoHandle;
    }
  }

  // Closes the printer (a printer command's failure shows here) and tells a failure.
  void Close() {
    if (handle_ != kNoHandle) {
      const DosError closed = CloseFile(handle_);
      handle_ = kNoHandle;
      if (!failed() && closed != kOk) {
        error_ = closed;
        step_ = PrintStep::kClose;
      }
    }
    if (failed()) {
      ShowPrinterFailure(step_, port_, error_);
    }
  }

 private:
  int port_;
  FileHandle handle_ = kNoHandle;
  DosError error_ = kOk;
  PrintStep step_ = PrintStep::kOpen;
};

// Listing mode: the screen shows the record being printed; Esc stops after a record.
Flow PrintListing(const PrintSettings& settings, Printer& printer) {
  ProgramState& state = Program();
  PrintAt("Printing #:", 9, 55, state.monochrome ? 0x0F : 0x70);
  PaintBox(20, 51, 20, 53, state.monochrome ? 0xE6 : 0xAE);
  SetColor(1, 7);
  UserListing listing(settings.option, CurrentDateTime());
  printer.Write(listing.Begin());
  CurrentUser user;
  for (std::int32_t record = settings.start_record;
       record <= settings.end_record && !printer.failed(); ++record) {
    // A user not read whole is printed as far as it was read: a listing changes nothing.
    if (ReadUserRecord(state.user_files, user, record, ReadVariant::kPrinting) ==
        UserRead::kFailed) {
      return kEndAfterFailure;
    }
    // Written as a number is printed: a blank before it, one after.
    PrintAt(PrintedNumber(record), 9, 66, state.monochrome ? 0x0F : 0x71);
    printer.Write(listing.User(user, record == settings.end_record));
    if (GetKey() == key::kEsc) {
      break;
    }
  }
  printer.Write(listing.End());
  return kBackToMenu;
}

}  // namespace

PrintSettings& PrintSettingsNow() {
  static PrintSettings settings;
  return settings;
}

Flow PrintUserRecords(PrintMode mode) {
  PrintSettings& settings = PrintSettingsNow();
  if (mode == PrintMode::kSingleUser) {
    settings.option = kLongLayout;
  }
  Printer printer(settings.port);
  if (printer.failed()) {
    printer.Close();
    return kBackToMenu;
  }
  Flow flow = kBackToMenu;
  if (mode == PrintMode::kSingleUser) {
    printer.Write(SingleUser(Program().user));
  } else {
    flow = PrintListing(settings, printer);
  }
  if (flow.next != Next::kMainMenu) {
    printer.Abandon();
    return flow;
  }
  printer.Close();
  return flow;
}

void PrintShownUser() {
  // The user shown is printed from memory: nothing is read that could end the program.
  static_cast<void>(PrintUserRecords(PrintMode::kSingleUser));
}

}  // namespace brmk::brmksm
