#pragma once
// The window the locate functions print their results in: lines fill it from the top, and once
// it is full each new line scrolls it up by one row. C and D also pause every 19 lines at
// " Press ENTER to continue or ESC to Abort ".

#include <string_view>

#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

class OutputWindow {
 public:
  explicit OutputWindow(ScreenRect area) : area_(area), next_row_(area.row1) {}

  // Prints `text`, cut to the window's width, in `attribute` on the next line. Returns the
  // row it stands on.
  int Print(std::string_view text, int attribute);

  int first_column() const { return area_.column1; }
  int last_column() const { return area_.column2; }

 private:
  ScreenRect area_;
  int next_row_;
};

// An output window that counts the lines printed and pauses after more than 18 since the last
// pause: Enter goes on, Esc ends the search (other keys are passed over).
class PagedOutput {
 public:
  explicit PagedOutput(ScreenRect area) : window_(area) {}

  // Prints a line as OutputWindow does, then pauses when it is due. False when the SysOp
  // ended the search with Esc (the line has been printed).
  bool Print(std::string_view text, int attribute, int& row);
  bool Print(std::string_view text, int attribute) {
    int row = 0;
    return Print(text, attribute, row);
  }

  const OutputWindow& window() const { return window_; }

 private:
  OutputWindow window_;
  int lines_since_pause_ = 0;
};

}  // namespace brmk::bkfiler
