/*
 * Shows short notices that go away by themselves after a fixed number of ticks. The boxed ones
 * share ShowBoxed and differ in text and position, while ShowOperationNotice does the same steps
 * itself on the status row.
 */
#include "bkfiler/fileops/notices.h"

#include "bkfiler/program_state.h"
#include "bkfiler/screen/messages.h"
#include "console/ui/timed_notice.h"

namespace brmk::bkfiler {

namespace {

constexpr int kNoticeTicks = 24;
constexpr int kFrameStyle = 3;

void ShowBoxed(std::string_view text, ScreenRect box, int text_column) {
  const int status = Program().attributes.status;
  TimedNotice notice;
  notice.saved = box;
  notice.box = NoticeBox{box, box, kFrameStyle, status};
  notice.text = text;
  // The text goes on the row below the top edge: a box from row 12 to 14 has it on 13.
  notice.row = box.row1 + 1;
  notice.column = text_column;
  notice.attribute = status;
  notice.ticks = kNoticeTicks;
  ShowTimedNotice(notice);
}

}  // namespace

void ShowFileNotLocated() {
  ShowBoxed(" File Not Located in Default Path ", {12, 20, 14, 60}, 23);
}

void ShowNoFileIdDiz() {
  ShowBoxed(" No FILE_ID.DIZ Present ", {12, 24, 14, 56}, 28);
}

void ShowOperationNotice(std::string_view text) {
  // Taken before ShowStatus writes over row 15, and kept until the wait is over.
  const SavedScreenArea before({15, 1, 15, 80});
  ShowStatus(text);
  ErrorTone();
  DiscardKeysFor(kNoticeTicks);
}

}  // namespace brmk::bkfiler
