#include "bkfiler/edit/row_text.h"

#include <algorithm>

namespace brmk::bkfiler {

namespace {

constexpr char kMiddleDot = '\xFA';  // byte 250

std::size_t Index(int column) {
  return static_cast<std::size_t>(column - 1);
}

char At(const std::string& row, int column) {
  return column >= 1 && column <= static_cast<int>(row.size()) ? row[Index(column)] : ' ';
}

}  // namespace

bool IsWordCharacter(char c) {
  return c != ' ' && c != kMiddleDot;
}

void InsertCharacter(std::string& row, int column, char c, int last_column) {
  if (column < 1 || column > last_column) {
    return;
  }
  for (int at = last_column; at > column; --at) {
    row[Index(at)] = row[Index(at - 1)];
  }
  row[Index(column)] = c;
}

void InsertBlanks(std::string& row, int column, int count, int last_column) {
  for (int i = 0; i < count; ++i) {
    InsertCharacter(row, column, ' ', last_column);
  }
}

void DeleteCharacters(std::string& row, int column, int count, int last_column) {
  if (column < 1 || column > last_column || count <= 0) {
    return;
  }
  count = std::min(count, last_column - column + 1);
  for (int at = column; at <= last_column; ++at) {
    row[Index(at)] = at + count <= last_column ? row[Index(at + count)] : ' ';
  }
}

void BlankColumns(std::string& row, int first, int last) {
  for (int at = std::max(first, 1); at <= last && at <= static_cast<int>(row.size()); ++at) {
    row[Index(at)] = ' ';
  }
}

int EndColumn(const std::string& row) {
  const std::size_t last = row.find_last_not_of(' ');
  return last == std::string::npos ? 2 : static_cast<int>(last) + 2;
}

bool IsBlankRow(const std::string& row) {
  return row.find_first_not_of(' ') == std::string::npos;
}

int NextWordStart(const std::string& row, int column) {
  const int width = static_cast<int>(row.size());
  for (int at = std::max(column, 1) + 1; at <= width; ++at) {
    if (IsWordCharacter(At(row, at)) && !IsWordCharacter(At(row, at - 1))) {
      return at;
    }
  }
  return 0;
}

int PreviousWordStart(const std::string& row, int column) {
  for (int at = std::min(column, static_cast<int>(row.size()) + 1) - 1; at >= 1; --at) {
    if (IsWordCharacter(At(row, at)) && !IsWordCharacter(At(row, at - 1))) {
      return at;
    }
  }
  return 0;
}

}  // namespace brmk::bkfiler
