// The DIR file editor on the headless console, in this process: Edit DIR Files on conference 0,
// DIR 1 (UTILS.DIR) of the test BBS, keys in, the screens and the DIR file out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bkfiler/program_state.h"
#include "bkfiler/tests/editor_fixture.h"
#include "common/text.h"

namespace brmk::bkfiler::test {
namespace {

TEST_F(EditorTest, TheScreenShowsTheFirstEntryWithItsRowsAndHeader) {
  Edit("{dump}{Esc}");
  const ScreenDump screen = Dump(0);
  EXPECT_EQ(screen.TextAt(2, 31, 21), "Brenmark File Utility");
  EXPECT_EQ(screen.TextAt(3, 64, 5), "    1");
  EXPECT_EQ(screen.TextAt(3, 73, 5), "    3");
  EXPECT_EQ(screen.TextAt(4, 4, 18), "   0     1  None  ");
  EXPECT_EQ(screen.TextAt(4, 59, 1), "L");  // the file is not in the download path
  EXPECT_EQ(screen.TextAt(7, 1, 38), "ZEBRA.ZIP        1200  05-01-03  Zebra");
  EXPECT_EQ(screen.TextAt(8, 32, 22), "| more about ZEBRA.ZIP");
  for (const auto& [column, attribute] : std::vector<std::pair<int, std::string>>{{1, "0E"},
                                                                                  {14, "0E"},
                                                                                  {15, "0A"},
                                                                                  {21, "0A"},
                                                                                  {24, "0F"},
                                                                                  {31, "0F"},
                                                                                  {32, "0B"},
                                                                                  {80, "0B"}}) {
    EXPECT_EQ(screen.AttrAt(7, column), attribute) << column;
  }
  EXPECT_EQ(screen.AttrAt(8, 1), "03");
  EXPECT_EQ(screen.AttrAt(22, 80), "03");
  EXPECT_EQ(screen.Text(23),
            "─ Caps: Off ─ Ins: Off ─ Num: Off ──────────────────── 05/15/96 ───── "
            "12:00:00 ─");
  EXPECT_EQ(screen.AttrAt(23, 1), "04");
  EXPECT_EQ(screen.AttrAt(23, 2), "0F");
  EXPECT_EQ(screen.AttrAt(23, 13), "0C");
  EXPECT_EQ(screen.AttrAt(23, 56), "07");
  EXPECT_EQ(screen.TextAt(24, 2, 17), "F1=Help   F2=View");
  EXPECT_EQ(screen.TextAt(25, 4, 17), "Alt-M=Move a File");
  EXPECT_EQ(screen.TextAt(25, 65, 11), "↑↓→←=MovCsr");
  EXPECT_EQ(screen.AttrAt(24, 1), "71");
  EXPECT_EQ(screen.AttrAt(25, 80), "71");
}

// While no key comes, the clock keeps up with the time: 100 ticks (5.5 s) after the first
// screen, at 12:00:00.66, it shows the sixth second.
TEST_F(EditorTest, TheClockKeepsUpWithTheTimeWhileNoKeyComes) {
  Edit("{dump}{wait 100}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(23, 71, 8), "12:00:00");
  EXPECT_EQ(Dump(1).TextAt(23, 71, 8), "12:00:06");
}

TEST_F(EditorTest, InsertModeShowsOnRow23AndInTheCursor) {
  Edit("{Ins}{dump}{Ins}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(23, 15, 7), "Ins: On");
  EXPECT_EQ(Dump(1).TextAt(23, 15, 8), "Ins: Off");
}

TEST_F(EditorTest, AChangedEntryIsStoredWithTheToneAndAnUnchangedOneIsNot) {
  // Browsing every entry without a change leaves the file as it was.
  const std::string before = Utils();
  Edit("{PgDn}{PgDn}{PgDn}{Esc}");
  EXPECT_EQ(Utils(), before);
  EXPECT_EQ(StoreTones(), 0);

  // The description of entry 1 gets a word; leaving it stores it, and the save sorts.
  Edit("{Down}{End} changed{PgDn}{Esc}");
  EXPECT_EQ(StoreTones(), 1);
  const std::string after = Utils();
  EXPECT_NE(after.find("| more about ZEBRA.ZIP changed"), std::string::npos) << after;
  EXPECT_LT(after.find("APPLE.ARJ"), after.find("ZEBRA.ZIP"));  // rewritten by name
  EXPECT_TRUE(Program().dirs_changed);
}

TEST_F(EditorTest, AnEntryWithoutDescriptionIsStoredAsNoDescriptionAvailable) {
  SetUtils(kHeader + FileLine("BARE.TXT", "10", "01-02-03", "") +
           FileLine("NEXT.TXT", "20", "01-02-03", "Next"));
  Edit("{dump}{PgDn}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(7, 34, 24), "No Description Available");
  EXPECT_EQ(StoreTones(), 1);
  EXPECT_NE(Utils().find(b::DirFileLine("BARE.TXT", "10", "01-02-03", "No Description Available")),
            std::string::npos)
      << Utils();
}

TEST_F(EditorTest, BrowsingUpdatesSizeAndDateFromTheFilesSilently) {
  // ZEBRA.ZIP is 5 bytes on disk now; APPLE.ARJ is listed with its real size and date.
  bbs_.Write("BBS/DL/UTILS/ZEBRA.ZIP", "12345");
  bbs_.Write("BBS/DL/UTILS/APPLE.ARJ", std::string(90, 'a'));
  SetFileDate(bbs_.Host("BBS/DL/UTILS/APPLE.ARJ"), 1995, 12, 24);
  const std::string apple_date = "12-24-95";
  SetUtils(kHeader + FileLine("ZEBRA.ZIP", "1200", "05-01-03", "Zebra") +
           FileLine("APPLE.ARJ", "90", apple_date, "Apple"));
  const std::string apple_line = FileLine("APPLE.ARJ", "90", apple_date, "Apple");
  Edit("{wait 2}{dump}{PgDn}{wait 2}{PgDn}{Esc}");
  const ScreenDump screen = Dump(0);
  EXPECT_EQ(screen.TextAt(7, 1, 21), "ZEBRA.ZIP" + std::string(11, ' ') + "5");
  EXPECT_EQ(screen.TextAt(4, 59, 1), " ");
  EXPECT_EQ(StoreTones(), 1);  // only ZEBRA.ZIP changed
  EXPECT_EQ(ErrorTones(), 0);
  EXPECT_NE(Utils().find("ZEBRA.ZIP" + std::string(11, ' ') + "5  "), std::string::npos) << Utils();
  EXPECT_NE(Utils().find(apple_line), std::string::npos) << Utils();
}

TEST_F(EditorTest, AnAddedEntryIsStoredWithItsNameAndDroppedWithThePlaceholders) {
  // Alt-A and at once PgDn: nothing is stored and the last entry is current.
  const std::string before = Utils();
  Edit("{A-a}{dump}{PgDn}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(7, 1, 57), "FILENAME.$$$  0000000  01-01-80  Edit the Description Now");
  EXPECT_EQ(Dump(1).TextAt(3, 64, 5), "    3");
  EXPECT_EQ(Dump(1).TextAt(7, 1, 9), "MANGO.LZH");
  EXPECT_EQ(Utils(), before);

  // A name typed over the placeholder: Esc stores the entry and shows entry 1; a second Esc
  // leaves the DIR file.
  Edit("{A-a}NEWFILE.TXT{Del}{Esc}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(3, 64, 5), "    1");
  EXPECT_EQ(Dump(0).TextAt(3, 73, 5), "    4");
  EXPECT_EQ(Dump(0).TextAt(7, 1, 9), "ZEBRA.ZIP");
  EXPECT_NE(Utils().find("NEWFILE.TXT   0000000  01-01-80  Edit the Description Now"),
            std::string::npos)
      << Utils();
}

TEST_F(EditorTest, AnEmptyDirFileShowsNoEntryUntilOneIsAdded) {
  SetUtils("");
  Edit("{PgDn}{Down}x{dump}{A-a}FIRST.TXT{C-t}{Esc}{Esc}");
  EXPECT_EQ(Dump(0).Text(7), std::string(80, ' '));
  EXPECT_EQ(Dump(0).TextAt(3, 73, 5), "    0");
  const std::string text = Utils();
  EXPECT_TRUE(text.starts_with("\r\n@X0B  Filename     Size      Date"));
  EXPECT_NE(text.find(FittedText("FIRST.TXT     0000000  01-01-80  Edit the Description Now", 79) +
                      "\r\n"),
            std::string::npos)
      << text;
}

TEST_F(EditorTest, PageKeysWrapRound) {
  std::string text = kHeader;
  for (int i = 1; i <= 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.TXT", i);
    text += FileLine(name, "1", "01-01-90", "entry");
  }
  SetUtils(text);
  // PgUp on 1: 30. Then to 15, Ctrl-PgDn: 1. Ctrl-PgUp from 1 (5 steps on, at 5): 30; from
  // 25: 5.
  Edit(
      "{PgUp}{dump}{A-t}{C-PgDn}{dump}{PgDn}{PgDn}{PgDn}{PgDn}{C-PgUp}{dump}{A-b}{PgUp}{PgUp}"
      "{PgUp}{PgUp}{PgUp}{C-PgUp}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(7, 1, 7), "F30.TXT");
  EXPECT_EQ(Dump(1).TextAt(7, 1, 7), "F21.TXT");  // Ctrl-PgDn from 1 is 21
  EXPECT_EQ(Dump(2).TextAt(7, 1, 7), "F05.TXT");  // from 25
  EXPECT_EQ(Dump(3).TextAt(7, 1, 7), "F05.TXT");  // from 25 again
}

TEST_F(EditorTest, DrawingCharactersOnlyOnDescriptionRowsLeftOfColumn79) {
  Edit("{S-F5}{dump}{Down}{Home}{S-F5}{C-F6}{End}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(7, 1, 9), "ZEBRA.ZIP");
  EXPECT_EQ(Dump(1).TextAt(8, 1, 2), "─║");
}

TEST_F(EditorTest, ADrawingCharacterAtColumn79IsRefused) {
  Edit("{Down}" + std::string(78, ' ') + "{dump}{S-F5}{dump}{Esc}");
  EXPECT_EQ(Dump(0).Text(8), Dump(1).Text(8));
}

TEST_F(EditorTest, RowKeysEditTheDescription) {
  SetUtils(kHeader + FileLine("ONE.TXT", "1", "01-01-90", "first") + More("second") +
           More("third"));
  // Enter on row 7 goes to row 8, column 34, with "| " at column 32; Ctrl-Y takes the row
  // out; Alt-I puts a blank one in and its Enter "| " on it; Ctrl-T deletes up to the next
  // word.
  Edit("{Enter}x{dump}{C-y}{dump}{A-i}{dump}{Down}{Home}{C-t}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(8, 32, 8), "| xecond");  // typed over the "s"
  EXPECT_EQ(Dump(1).TextAt(8, 32, 7), "| third");
  EXPECT_EQ(Dump(1).Text(9), std::string(80, ' '));
  EXPECT_EQ(Dump(2).TextAt(8, 32, 3), "|  ");
  EXPECT_EQ(Dump(2).TextAt(9, 32, 7), "| third");
  EXPECT_EQ(Dump(3).TextAt(9, 1, 8), "| third ");
}

TEST_F(EditorTest, TheFileLineTakesOnlyWhatItsFieldsAccept) {
  // "x" in the size field is refused with the error tune; a letter of the name is raised;
  // Backspace left of the description does nothing.
  Edit("{Tab}x{dump}{Home}z{BS}{dump}{Esc}");
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_EQ(Dump(0).TextAt(7, 1, 21), "ZEBRA.ZIP        1200");
  EXPECT_EQ(Dump(1).TextAt(7, 1, 9), "ZEBRA.ZIP");
  EXPECT_EQ(Dump(1).TextAt(7, 1, 1), "Z");
}

TEST_F(EditorTest, JustifyRestoresRowsTypedFromColumn1AndBreaksContinuationLines) {
  SetUtils(kHeader + FileLine("ONE.TXT", "1", "01-01-90", "first") +
           "This row was typed from column one and runs past column forty-eight\r\n");
  Edit("{F10}{dump}{Esc}");
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_EQ(Dump(0).TextAt(8, 1, 16), "This row was typ");
  EXPECT_EQ(StoreTones(), 0);

  SetUtils(kHeader + FileLine("ONE.TXT", "1", "01-01-90", "first") + More("alpha  bravo") +
           More("charlie delta echo foxtrot golf hotel india") + More("lima"));
  Edit("{F10}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(8, 32, 48), "| alpha bravo  charlie  delta  echo foxtrot golf");
  EXPECT_EQ(Dump(0).TextAt(9, 32, 19), "| hotel india lima ");
  EXPECT_EQ(Dump(0).Text(10), std::string(80, ' '));
}

TEST_F(EditorTest, TheSearchIgnoresCaseAndGoesOnFromTheNextEntry) {
  SetUtils(kHeader + FileLine("A.TXT", "1", "01-01-90", "nothing here") +
           FileLine("B.TXT", "1", "01-01-90", "a Zip file") +
           FileLine("C.TXT", "1", "01-01-90", "ZIP") + FileLine("D.TXT", "1", "01-01-90", "") +
           More("zip in a description line"));
  Edit("{F6}zip{Enter}{dump}{F7}{dump}{F7}{dump}{F7}{wait 25}{dump}{Esc}");
  EXPECT_EQ(Dump(0).TextAt(7, 1, 5), "B.TXT");
  EXPECT_EQ(Dump(1).TextAt(7, 1, 5), "C.TXT");
  EXPECT_EQ(Dump(2).TextAt(7, 1, 5), "D.TXT");
  EXPECT_EQ(Dump(3).TextAt(7, 1, 5), "D.TXT");  // " Text not Located! "
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_EQ(Program().last_search_text, "ZIP");
}

TEST_F(EditorTest, AnEditedEntryKeepsItsLinesBeyondTheSixteenth) {
  std::string text = kHeader + FileLine("LONG.TXT", "1", "01-01-90", "long");
  for (int line = 2; line <= 20; ++line) {
    text += More("line " + std::to_string(line));
  }
  SetUtils(text);
  Edit("{End}!{Esc}");
  const std::string after = Utils();
  EXPECT_NE(after.find("long!"), std::string::npos) << after;
  // The rows on the screen are stored as their 79 columns, the lines beyond them as they were.
  for (int line = 2; line <= 16; ++line) {
    EXPECT_NE(
        after.find(FittedText(b::DirContinuationLine("line " + std::to_string(line)), 79) + "\r\n"),
        std::string::npos)
        << line;
  }
  for (int line = 17; line <= 20; ++line) {
    EXPECT_NE(after.find(More("line " + std::to_string(line))), std::string::npos) << line;
  }
  EXPECT_LT(after.find("line 16"), after.find("line 17"));
}

TEST_F(EditorTest, AltSSortsAnUnchangedFileAndEntersItAgain) {
  Edit("{A-s}{dump}n{wait 12}{Esc}");
  // The two Enter keys chose the conference and the DIR again: the include question is asked.
  EXPECT_TRUE(Dump(0).Contains("Include files found on disk but not in the DIR file?"))
      << session_->Dumps()[0];
  EXPECT_EQ(Utils(), FilerBbs::DirText(FilerBbs::EntriesByName()));
}

TEST_F(EditorTest, TheHelpScreenShowsTheArrowsAndEscLeavesTheFile) {
  Edit("{F1}{dump}{Esc}");
  const ScreenDump help = Dump(0);
  EXPECT_EQ(help.TextAt(1, 28, 24), "╡ BKFILER Command Help ╞");
  EXPECT_EQ(help.TextAt(14, 6, 20), "<Ctrl> → = Word Righ");
  EXPECT_EQ(help.TextAt(15, 6, 19), "<Ctrl> ← = Word Lef");
  EXPECT_EQ(help.TextAt(23, 48, 17), "↑ ↓ ← → = Cursor ");
  // The Esc that closed the help left the DIR file: the next Esc ended the conference list.
  EXPECT_FALSE(session_->Run([] {}));
}

}  // namespace
}  // namespace brmk::bkfiler::test
