/*
 * Checks an edit line of fixed width through its text, cursor and length. Table cases drive a
 * fresh line with a script of one-character commands that RunScript turns into calls, then compare
 * all three values. Typing is also tried at each cursor place of small fields in both modes, and
 * long random command sequences check the rules that must hold after every step. The random test
 * records its commands in the script notation, so a failing sequence can be copied into the table.
 */
#include "common/field_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace brmk {
namespace {

// Runs `script` on `line`. Operations: '<' Left, '>' Right, '^' Home, '$' End, '[' WordLeft,
// ']' WordRight, '~' Delete, '#' Backspace, '!' ClearToEnd, '*' Clear, '+' insert mode on,
// '-' overtype mode on, '=' EnterFromRight of the next character. Anything else is typed.
void RunScript(FieldLine& line, std::string_view script) {
  // The loop runs by index because '=' takes two characters of the script.
  for (std::size_t i = 0; i < script.size(); ++i) {
    switch (script[i]) {
      case '<':
        line.Left();
        break;
      case '>':
        line.Right();
        break;
      case '^':
        line.Home();
        break;
      case '$':
        line.End();
        break;
      case '[':
        line.WordLeft();
        break;
      case ']':
        line.WordRight();
        break;
      case '~':
        line.Delete();
        break;
      case '#':
        line.Backspace();
        break;
      case '!':
        line.ClearToEnd();
        break;
      case '*':
        line.Clear();
        break;
      case '+':
        line.SetInsert(true);
        break;
      case '-':
        line.SetInsert(false);
        break;
      case '=':
        // The increment consumes the operand, so it is not run as a command of its own. A script
        // must therefore never end in '='.
        line.EnterFromRight(script[++i]);
        break;
      default:
        line.Type(script[i]);
        break;
    }
  }
}

TEST(FieldLine, OperationsOnTheLine) {
  struct Case {
    const char* name;
    const char* start;
    int width;
    const char* script;
    const char* text;
    // Columns count from 0, and the cursor may equal the width, which is the place after the last
    // column: "abc" in 3 columns with ">>x" ends at cursor 3.
    int cursor;
    int length;
  };
  // The text is compared with its padding, so it shows the full width, while the length can be
  // shorter. In "12345" with ">>=9" the cursor is on column 2: columns 0 to 2 shift left, the 1
  // drops out, 9 lands at the cursor and "45" stays, giving "23945" with the cursor unmoved.
  const std::vector<Case> cases = {
      {"a start text is padded", "ab", 5, "", "ab   ", 0, 2},
      {"a start text is cut", "abcdefg", 5, "", "abcde", 0, 5},
      {"overtype replaces", "xyz", 5, "ab", "abz  ", 2, 3},
      {"overtype past the text grows it", "ab", 5, "$$>x", "ab x ", 4, 4},
      {"typed blanks count in the length", "ab", 5, "$  ", "ab   ", 4, 4},
      {"overtype in the last column", "abc", 3, ">>x", "abx", 3, 3},
      {"insert moves the rest right", "abc", 5, "+X", "Xabc ", 1, 4},
      {"insert loses the last character", "abcde", 5, "+X", "Xabcd", 1, 5},
      {"insert in the last column", "abcde", 5, "$+X", "abcdX", 5, 5},
      {"insert past the text", "ab", 6, ">>>>+X", "ab  X ", 5, 5},
      {"typing past the end writes nothing", "abc", 3, ">>>X", "abc", 3, 3},
      {"inserting past the end writes nothing", "abc", 3, "+>>>X", "abc", 3, 3},
      {"left stops at the first column", "ab", 4, "<<x", "xb  ", 1, 2},
      {"right stops past the end", "ab", 3, ">>>>>", "ab ", 3, 2},
      {"home", "abc", 5, ">>^x", "xbc  ", 1, 3},
      {"end after the last non-blank", "ab  c", 8, "$", "ab  c   ", 5, 5},
      {"end on the last column of a full line", "abcd", 4, "$", "abcd", 3, 4},
      {"end on a blank line", "", 4, ">>$", "    ", 0, 0},
      {"delete at the cursor", "abcd", 5, ">~", "acd  ", 1, 3},
      {"delete past the text keeps the length", "ab", 5, ">>>~", "ab   ", 3, 2},
      {"delete past the end does nothing", "abc", 3, ">>>~", "abc", 3, 3},
      {"backspace deletes to the left", "abcd", 5, ">>#", "acd  ", 1, 3},
      {"backspace in the first column does nothing", "abcd", 5, "#", "abcd ", 0, 4},
      {"clear to the end", "abcde", 5, ">>!", "ab   ", 2, 2},
      {"clear", "abcde", 5, ">>*", "     ", 0, 0},
      {"word left to the start of the word", "one two three", 14, "$[", "one two three ", 8, 13},
      {"word left over blanks", "one two", 10, "$>>[", "one two   ", 4, 7},
      {"word right to the next word", "one  two", 10, "]", "one  two  ", 5, 8},
      {"word right stops at the length", "one", 10, ">]", "one       ", 3, 3},
      {"calculator entry from the right", "", 5, ">>>>=1=2=7", "  127", 4, 5},
      {"calculator entry drops the first", "12345", 5, ">>=9", "23945", 2, 5},
      {"calculator entry in the first column", "12", 3, "=9", "92 ", 0, 2},
  };
  for (const Case& c : cases) {
    FieldLine line(c.start, c.width);
    RunScript(line, c.script);
    EXPECT_EQ(line.Text(), c.text) << c.name;
    EXPECT_EQ(line.Cursor(), c.cursor) << c.name;
    EXPECT_EQ(line.Length(), c.length) << c.name;
  }
}

TEST(FieldLine, TypingNeverWritesPastTheField) {
  for (int width = 1; width <= 6; ++width) {
    for (const char* start : {"", "a", "abcdef"}) {
      // The range includes the width itself, the one cursor place where Type must return false and
      // change nothing.
      for (int cursor = 0; cursor <= width; ++cursor) {
        for (const bool insert : {false, true}) {
          FieldLine line(start, width);
          line.MoveTo(cursor);
          line.SetInsert(insert);
          const std::string before = line.Text();
          const bool typed = line.Type('X');
          const std::string where = std::to_string(width) + " wide, \"" + start + "\", cursor " +
                                    std::to_string(cursor) + (insert ? ", insert" : "");
          ASSERT_EQ(line.Text().size(), static_cast<std::size_t>(width)) << where;
          EXPECT_LE(line.Length(), width) << where;
          EXPECT_LE(line.Cursor(), width) << where;
          EXPECT_EQ(typed, cursor < width) << where;
          if (!typed) {
            EXPECT_EQ(line.Text(), before) << where;
            // The checks below need a column under the cursor; with the cursor at the width,
            // substr(cursor + 1) would start past the end of the string and throw.
            continue;
          }
          EXPECT_EQ(line.Text().substr(0, cursor), before.substr(0, cursor)) << where;
          EXPECT_EQ(line.At(cursor), 'X') << where;
          // Inserting pushes the last character out, overtyping replaces one. For "abcde" with the
          // cursor on 1, inserting leaves "bcd" after the X, overtyping leaves "cde".
          const std::string after =
              insert ? before.substr(cursor, width - cursor - 1) : before.substr(cursor + 1);
          EXPECT_EQ(line.Text().substr(cursor + 1), after) << where;
        }
      }
    }
  }
}

// The text field editor leaves the line's text as the value: beyond Length() it must be blank
// whatever was done to it.
TEST(FieldLine, KeepsItsShapeThroughAnySequenceOfOperations) {
  // Holds each command of RunScript plus x, y and a blank as typed characters; a new command has
  // to be added here to be covered.
  const std::string operations = "<>^$[]~#!*+-=xy ";
  // The fixed seed gives the same sequences on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int width = 1; width <= 8; ++width) {
    FieldLine line("ab cd", width);
    std::string script;
    for (int step = 0; step < 400; ++step) {
      char op = operations[random() % operations.size()];
      script += op;
      // '=' is called directly because the one-character script passed below would leave it
      // without its operand; the 9 still goes into the recorded script.
      if (op == '=') {
        line.EnterFromRight('9');
        script += '9';
      } else {
        RunScript(line, std::string(1, op));
      }
      const std::string where = std::to_string(width) + " wide after \"" + script + "\"";
      ASSERT_EQ(line.Text().size(), static_cast<std::size_t>(width)) << where;
      ASSERT_GE(line.Cursor(), 0) << where;
      ASSERT_LE(line.Cursor(), width) << where;
      ASSERT_LE(line.ActiveLength(), line.Length()) << where;
      ASSERT_LE(line.Length(), width) << where;
      // When the length equals the width, the search starts at the end of the string and finds
      // nothing, so a full line passes.
      ASSERT_EQ(line.Text().find_first_not_of(' ', static_cast<std::size_t>(line.Length())),
                std::string::npos)
          << where;
    }
  }
}

TEST(FieldLine, ResetStartsAfresh) {
  FieldLine line("abc", 5);
  // Insert mode, a moved cursor and a blank typed after the text are all state that Reset has to
  // drop.
  line.SetInsert(true);
  line.MoveTo(3);
  line.Type(' ');
  line.Reset("xy");
  EXPECT_EQ(line.Text(), "xy   ");
  EXPECT_EQ(line.Cursor(), 0);
  EXPECT_EQ(line.Length(), 2);
  EXPECT_FALSE(line.Inserting());
}

}  // namespace
}  // namespace brmk
