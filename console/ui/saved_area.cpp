/*
 * Copies a rectangle and the cursor on construction and writes them back at most once: both
 * restore methods and the destructor share the restored_ flag, so the first to run wins.
 */
#include "console/ui/saved_area.h"

#include <algorithm>
#include <exception>

namespace brmk {

SavedScreenArea::SavedScreenArea(ScreenRect rect, SavedCursor saved_cursor)
    : rect_(rect),
      saved_cursor_mode_(saved_cursor),
      cells_(SaveRect(rect.row1, rect.column1, rect.row2, rect.column2)),
      cursor_(Cursor()),
      uncaught_exceptions_(std::uncaught_exceptions()) {}

SavedScreenArea::~SavedScreenArea() {
  // A higher count than at construction means an exception is unwinding this scope. Comparing the
  // counts, not testing for zero, still restores an area made while another exception was already
  // unwinding.
  if (std::uncaught_exceptions() == uncaught_exceptions_) {
    Restore();
  }
}

void SavedScreenArea::Restore() {
  if (restored_) {
    return;
  }
  restored_ = true;
  RestoreRect(rect_.row1, rect_.column1, rect_.row2, rect_.column2, cells_);
  if (saved_cursor_mode_ == SavedCursor::kPutBack) {
    Locate(cursor_.row, cursor_.column, cursor_.visible, cursor_.first_scan_line,
           cursor_.last_scan_line);
  }
}

void SavedScreenArea::RestoreForCommandLine() {
  if (restored_) {
    return;
  }
  restored_ = true;
  RestoreRect(rect_.row1, rect_.column1, rect_.row2, rect_.column2, cells_);
  Locate(std::max(1, cursor_.row - 1), cursor_.column, true);
}

}  // namespace brmk
