/*
 * Maps a column of the file line to its field end, the characters it takes and the next tab stop,
 * by plain comparisons without state.
 */
#include "bkfiler/edit/file_line_fields.h"

namespace brmk::bkfiler {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Raised(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int FieldEnd(int column) {
  if (column <= 12) {
    return 12;
  }
  if (column <= 21) {
    return 21;
  }
  if (column <= 31) {
    return 31;
  }
  return 79;
}

bool TakeFileLineCharacter(int column, char& c) {
  if (column <= 12 || (column >= 32 && column <= 33)) {
    c = Raised(c);
    return true;
  }
  if (column <= 21) {
    return c == ' ' || IsDigit(c);
  }
  if (column <= 31) {
    return column == 26 || column == 29 ? c == '-' : IsDigit(c);
  }
  return true;
}

// From column 5 the stops are 15, 24, 34 and then 1. Column 33 must be tested first, as it also
// passes the test for 24.
int NextFieldColumn(int column) {
  if (column >= 33) {
    return 1;
  }
  if (column <= 13) {
    return 15;
  }
  if (column >= 24) {
    return 34;
  }
  return 24;
}

}  // namespace brmk::bkfiler
