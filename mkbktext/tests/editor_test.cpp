/*
 * Runs the whole editor against scripted keys and checks what it leaves on the screen and in the
 * file. A test prepares BRMKTEXT in a temporary directory, builds a HeadlessSession from a key
 * script, and passes it to Run, whose result tells whether the editor was still waiting (true) or
 * had left by itself (false). Screens are then read from the session, either as it ended or at the
 * {dump} marks in the script, while records are read back from disk. Several expected record
 * numbers and texts depend on the built-in prompt table, so a change of a default can alter them.
 */
#include "mkbktext/editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "console/console.h"
#include "mkbktext/prompt_file.h"
#include "mkbktext/prompt_table.h"
#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace brmk::mkbktext {
namespace {

// Pre: the text has at most 80 characters; the subtraction is unsigned and would wrap around
// beyond that.
std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// A stored screen: 25 text rows and 25 attribute rows, as DumpScreen writes them.
std::string ReadGolden(const std::string& name) {
  // Opened in binary so that the bytes compare exactly. A golden file that cannot be opened yields
  // an empty string, which shows up as a failed comparison.
  std::ifstream in(std::string(MKBKTEXT_GOLDEN_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The editor runs in a temporary directory on the file BRMKTEXT there, named "brmktext" on
// its command line.
class EditorTest : public ::testing::Test {
 protected:
  // Makes the temporary directory the current one, so that the bare name "brmktext" on the command
  // line leads to the file there. With a null buffer getcwd allocates the string it returns, hence
  // the free.
  void SetUp() override {
    char* cwd = getcwd(nullptr, 0);
    old_directory_ = cwd;
    free(cwd);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  // Goes back before dir_ is destroyed, as members outlive TearDown; the directory is then no
  // longer the current one.
  void TearDown() override { ASSERT_EQ(chdir(old_directory_.c_str()), 0); }

  void CreateFile() { ASSERT_EQ(CreatePromptFile(dir_.Path("BRMKTEXT")), kOk); }
  std::string FileBytes() const { return dir_.ReadFile("BRMKTEXT"); }
  // Reads the file afresh at each call, so it sees what the editor has just written. Record 2, for
  // example, is the 80 bytes from offset 80.
  std::string Record(int n) const { return FileBytes().substr((n - 1) * 80, 80); }
  // Pre: the file exists and reaches record n. The replacement is padded to 80 bytes, which keeps
  // the file size and the places of the other records unchanged.
  void SetRecord(int n, const std::string& bytes) {
    std::string file = FileBytes();
    file.replace((n - 1) * 80, 80, Padded(bytes));
    dir_.WriteFile("BRMKTEXT", file);
  }

  // Runs the editor; true when it was still waiting for a key when the script ran out.
  static bool Run(test::HeadlessSession& session, std::string_view command_tail = "brmktext") {
    return session.Run([&] { RunEditor(command_tail); });
  }

  // The number stands right-aligned in columns 17 to 19; stoi skips the leading blank of " 29",
  // and throws if no record is on the screen.
  static int ShownRecord(const test::ScreenDump& screen) {
    return std::stoi(screen.TextAt(7, 17, 3));
  }
  static std::vector<int> ShownRecords(const test::HeadlessSession& session) {
    std::vector<int> records;
    for (const std::string& dump : session.Dumps()) {
      records.push_back(ShownRecord(test::ParseScreenDump(dump)));
    }
    return records;
  }

  test::TempDir dir_;
  std::string old_directory_;
};

// Compares the complete screen, text and attributes, so a change in the layout or the colours
// needs new golden files for both display kinds.
TEST_F(EditorTest, StartScreenInBothDisplaySets) {
  CreateFile();
  struct Case {
    int display_kind;
    const char* golden;
  };
  for (const Case& c : {Case{7, "record1_colour.txt"}, Case{6, "record1_mono.txt"}}) {
    test::HeadlessSession session("{dump}", c.display_kind);
    ASSERT_TRUE(Run(session));
    ASSERT_EQ(session.Dumps().size(), 1u);
    EXPECT_EQ(session.Dumps()[0], ReadGolden(c.golden)) << c.golden;
  }
}

TEST_F(EditorTest, MovementWrapsAndLandsOffHiddenRecords) {
  CreateFile();
  struct Case {
    const char* script;
    int expected_record;
  };
  // A step past either end lands on the other end and does not carry the remainder over: PgUp from
  // 5 gives 614, not 609, and PgDn from 610 gives 1, not 6. Several jumps to three-digit numbers
  // have no {Enter}: in {F3}134{Up} the Up already moves on from record 134. Numbers outside 1 to
  // 614, an empty field and a letter leave record 20 shown, as do keys without a function.
  const Case cases[] = {
      {"{Up}", 614},
      {"{C-PgDn}{Down}", 1},
      {"{C-PgDn}{Enter}", 1},
      {"{F3}5{Enter}{PgUp}", 614},
      {"{F3}610{PgDn}", 1},
      {"{F3}40{Enter}{PgDn}", 50},
      {"{F3}38{Enter}{PgDn}", 49},  // 48 is hidden: on downward
      {"{F3}76{Enter}{PgUp}", 65},  // 66 and 67 are hidden: on upward
      {"{F3}47{Enter}{Down}", 49},
      {"{F3}49{Enter}{Up}", 47},
      {"{F3}134{Up}", 130},  // over 131-133
      {"{F3}300{C-PgUp}", 1},
      {"{C-PgDn}", 614},
      {"{F3}48{Enter}", 49},  // a jump onto a hidden record, ended with ENTER
      {"{F3}48{Up}", 47},     // ... and ended with Up
      {"{F3}20{Enter}{F3}0{Enter}", 20},
      {"{F3}20{Enter}{F3}615", 20},
      {"{F3}20{Enter}{F3}{Enter}", 20},
      {"{F3}20{Enter}{F3}x{Enter}", 20},
      {"{F3}20{Enter}{F10}", 20},
      {"{F3}20{Enter}{Tab}", 20},
  };
  for (const Case& c : cases) {
    test::HeadlessSession session(c.script);
    ASSERT_TRUE(Run(session)) << c.script;
    EXPECT_EQ(ShownRecord(session.Parsed()), c.expected_record) << c.script;
  }
}

// Record 29 is right-justified, but a stored text is shown as it lies in the file: "Old text"
// starts at column 2, because alignment happens when the field is left. The default above it does
// appear aligned, with 4 blanks before it to fill the 50 cells. The field covers columns 2 to 51,
// so column 52 must keep the normal colour.
TEST_F(EditorTest, RecordShowsItsNumberLengthJustificationAndDefault) {
  CreateFile();
  SetRecord(29, "Old text");
  test::HeadlessSession session("{F3}29{Enter}");
  ASSERT_TRUE(Run(session));
  test::ScreenDump screen = session.Parsed();
  EXPECT_EQ(screen.TextAt(7, 5, 72),
            "Record No.:  29          Maximum Length: 50               Justify: Right");
  EXPECT_EQ(screen.AttrAt(7, 5), "0B");
  EXPECT_EQ(screen.AttrAt(7, 18), "07");
  EXPECT_EQ(screen.AttrAt(7, 46), "07");
  EXPECT_EQ(screen.AttrAt(7, 72), "07");
  // The default right-aligned within 50, in 0A; the field of 50 cells being edited, in 4E.
  EXPECT_EQ(screen.TextAt(9, 2, 50), std::string(DefaultText(29)).insert(0, 4, ' '));
  EXPECT_EQ(screen.AttrAt(9, 2), "0A");
  EXPECT_EQ(screen.TextAt(10, 2, 51), Padded("Old text").substr(0, 50) + " ");
  EXPECT_EQ(screen.AttrAt(10, 51), "4E");
  EXPECT_EQ(screen.AttrAt(10, 52), "07");
}

TEST_F(EditorTest, LeavingAFieldWritesTheRecordNormalised) {
  CreateFile();
  SetRecord(17, std::string(78, 'x') + "ZZ");
  SetRecord(2, std::string(40, 'b'));
  struct Case {
    const char* name;
    std::string script;
    int record;
    std::string expected;
  };
  // Record 43 holds 36 characters: 30 blanks and the 6 of "Phone?" put the question mark at the
  // maximum length, and 44 more blanks complete the 80 bytes. Wherever in the field the text is
  // typed, the stored record is the same.
  const std::string phone = std::string(30, ' ') + "Phone?" + std::string(44, ' ');
  const Case cases[] = {
      {"229 left unchanged is cut to 65", "{F3}229{Enter}{Enter}", 229,
       Padded(std::string(DefaultText(229)).substr(0, 65))},
      {"Phone? typed at the start of a right-justified field", "{F3}43{Enter}{A-c}Phone?{Enter}",
       43, phone},
      {"Phone? typed inside it", "{F3}43{Enter}{A-c}{Right}{Right}{Right}{Right}Phone?{Up}", 43,
       phone},
      {"Phone? typed at its end (the last character ends the edit)",
       "{F3}43{Enter}{A-c}" + std::string(30, ' ') + "Phone?", 43, phone},
      {"columns 79 and 80 are lost on the first visit", "{F3}17{Enter}{Enter}", 17,
       Padded(std::string(78, 'x'))},
      {"text beyond the maximum is lost", "{Down}{Down}", 2, Padded(std::string(30, 'b'))},
      {"a left-justified text is stored as typed", "{Down}{A-c}  Hello{Enter}", 2,
       Padded("  Hello")},
      {"F4 restores the default", "{Down}{A-c}junk{F4}", 2, Padded(std::string(DefaultText(2)))},
  };
  // The cases share one file, so their order matters: the one that cuts 40 b's to 30 has to come
  // before the two that type over record 2. Scripts that type text clear the field with Alt-C
  // first, which makes them independent of what an earlier case stored.
  for (const Case& c : cases) {
    test::HeadlessSession session(c.script);
    ASSERT_TRUE(Run(session)) << c.name;
    EXPECT_EQ(Record(c.record), c.expected) << c.name;
  }
}

// A record that could not be read is not blanked by leaving it, and a failed write is said
// with a tone; text typed after a failed read is written all the same.
TEST_F(EditorTest, ARecordThatCannotBeReadOrWrittenIsNeverBlanked) {
  CreateFile();
  SetRecord(1, "kept text");
  struct Case {
    const char* fault;
    DosError error;
    std::string script;
    std::string expected;
  };
  const Case cases[] = {
      {"read", kDeviceError, "{Down}", Padded("kept text")},
      {"write", kDiskFull, "{A-c}new{Down}", Padded("kept text")},
      {"read", kDeviceError, "{A-c}typed{Down}", Padded("typed")},
  };
  for (const Case& c : cases) {
    // Restored for each case, because the last one really does change the record.
    SetRecord(1, "kept text");
    test::HeadlessSession session(c.script);
    // Armed before the run, since the editor reads record 1 as soon as it starts.
    InjectFault(c.fault, c.error, 0, 1);
    ASSERT_TRUE(Run(session)) << c.script;
    ClearFaults();
    EXPECT_EQ(Record(1), c.expected) << c.fault << " " << c.script;
    EXPECT_FALSE(session.Tones().empty()) << c.fault << " " << c.script;  // the error tone
  }
}

// The file side of F4 is checked with the other writes; here the field itself must show the
// default again, on the same record and not the next. The default has 29 characters, so the 30
// cells end in a blank.
TEST_F(EditorTest, F4ShowsTheRestoredRecordAgain) {
  CreateFile();
  test::HeadlessSession session("{Down}{A-c}junk{F4}");
  ASSERT_TRUE(Run(session));
  EXPECT_EQ(ShownRecord(session.Parsed()), 2);
  EXPECT_EQ(session.Parsed().TextAt(10, 2, 30), "Press a key to restore screen ");
}

// The answer field is one cell wide, so a letter ends it at once and Right ends it too, being
// already in the last column. Alt-C followed by Enter answers No because the Y is gone by then.
// Record 255 is hidden from movement and search, yet a reset must reach it.
TEST_F(EditorTest, ResetAllNeedsAYes) {
  struct Case {
    const char* answer;
    bool resets;
  };
  // Only Y, or Enter on the Y the field holds, resets; Esc and every other key answer No.
  const Case cases[] = {
      {"N", false},
      {"n", false},
      {"x", false},
      {"{Esc}", false},
      {"{Up}", false},
      {"{Right}", false},
      {"{A-c}{Enter}", false},
      {"Y", true},
      {"y", true},
      {"{Enter}", true},
  };
  for (const Case& c : cases) {
    CreateFile();
    SetRecord(100, "changed");
    SetRecord(255, "changed too");
    // The wait lets the prompt appear before the answer is typed; without it the answer would
    // count as typed ahead and be dropped.
    test::HeadlessSession session(std::string("{F3}5{Enter}{F1}{wait 1}") + c.answer);
    ASSERT_TRUE(Run(session)) << c.answer;
    EXPECT_EQ(ShownRecord(session.Parsed()), 5) << c.answer;
    if (c.resets) {
      EXPECT_EQ(Record(100), Padded(std::string(DefaultText(100)))) << c.answer;
      // The file was full size at start, so the hidden record 255 keeps its maximum of 55.
      EXPECT_EQ(Record(255), Padded(std::string(52, ' ') + "(-)")) << c.answer;
    } else {
      EXPECT_EQ(Record(100), Padded("changed")) << c.answer;
      EXPECT_EQ(Record(255), Padded("changed too")) << c.answer;
    }
  }
}

// Record 100 tells the two outcomes apart: were the N taken as the answer, it would still read
// "changed".
TEST_F(EditorTest, KeysTypedAheadOfTheResetPromptAreDiscarded) {
  CreateFile();
  SetRecord(100, "changed");
  // The N arrives before the prompt is shown and is thrown away; ENTER then accepts the Y.
  test::HeadlessSession session("{F1}N{wait 1}{Enter}");
  ASSERT_TRUE(Run(session));
  EXPECT_EQ(Record(100), Padded(std::string(DefaultText(100))));
}

// The prompt is 43 characters from column 3, which puts the Y in column 45, the single cell shown
// in the edit colour. The blank cells on row 10 show that the record's own field is cleared while
// the question stands.
TEST_F(EditorTest, ResetAllShowsItsPromptAndNotice) {
  CreateFile();
  test::HeadlessSession session("{F1}{wait 1}{dump}Y{dump}");
  ASSERT_TRUE(Run(session));
  ASSERT_EQ(session.Dumps().size(), 2u);
  test::ScreenDump prompt = test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_EQ(prompt.TextAt(9, 3, 43), "Reset *all* records to the default (y/n)? Y");
  EXPECT_EQ(prompt.AttrAt(9, 3), "03");
  EXPECT_EQ(prompt.AttrAt(9, 45), "4E");
  EXPECT_EQ(prompt.TextAt(10, 2, 10), std::string(10, ' '));
  test::ScreenDump notice = test::ParseScreenDump(session.Dumps()[1]);
  EXPECT_EQ(notice.TextAt(9, 16, 49), "Resetting all records to default.  Please wait...");
  EXPECT_EQ(notice.AttrAt(9, 16), "71");
}

// No file exists at the start, so the y answers the creation question. Filling the new file raises
// the maximum of the hidden records to 80 for this run, so the reset puts the 3 characters of
// "(-)" after 77 blanks, where a file already at full size gives 52.
TEST_F(EditorTest, ResetAfterCreatingAlignsHiddenRecordsAt80) {
  test::HeadlessSession session("y{F1}{wait 1}Y");
  ASSERT_TRUE(Run(session));
  EXPECT_EQ(Record(255), std::string(77, ' ') + "(-)");
}

// Records 39 and 48 contain the word but are hidden, so the matches go from 24 straight to 154.
// Record 3 matches in lower case; the remaining hits come from the defaults. The search text
// starts at column 23, and the blinking stretch covers the 4 letters and one cell more, which is
// why column 28 is the first in the steady colour.
TEST_F(EditorTest, SearchFindsTextInAnyCaseAndSkipsHiddenRecords) {
  CreateFile();
  SetRecord(3, "check your mail");
  SetRecord(39, "MAIL in a hidden record");
  SetRecord(48, "MAIL in another");
  test::HeadlessSession session(
      "{F2}MAIL{Enter}{dump}{Enter}{dump}{Enter}{dump}{Enter}{dump}{Enter}{dump}{Enter}{dump}"
      "{Esc}");
  ASSERT_TRUE(Run(session));
  EXPECT_EQ(ShownRecords(session), (std::vector<int>{3, 6, 15, 16, 24, 154}));
  test::ScreenDump stepping = test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_EQ(stepping.TextAt(15, 13, 50), "ESC  = Exit search mode;   ENTER  = Repeats Search");
  EXPECT_EQ(stepping.AttrAt(15, 13), "70");
  EXPECT_EQ(stepping.TextAt(14, 3, 25), "Enter text to find: MAIL ");
  // Columns 23 to 23 + the length of MAIL blink.
  for (int column = 23; column <= 27; ++column) {
    EXPECT_EQ(stepping.AttrAt(14, column), "83");
  }
  EXPECT_EQ(stepping.AttrAt(14, 28), "03");
  // ESC ends the search on the record where it began, with the help box back.
  test::ScreenDump after = session.Parsed();
  EXPECT_EQ(ShownRecord(after), 1);
  EXPECT_EQ(after.TextAt(16, 8, 34), "F1        = Reset ALL to Default  ");
}

// Blanks typed at the end of a field look the same as its padding, so the caret is the way to ask
// for one. NODE^ therefore drops record 62, where something other than a blank follows the word,
// and the third match becomes 357.
TEST_F(EditorTest, CaretAtTheEndOfASearchTextStandsForABlank) {
  CreateFile();
  struct Case {
    const char* typed;
    std::vector<int> first_matches;
  };
  // The field may also be ended with ESC: the search runs all the same.
  const Case cases[] = {
      {"NODE{Enter}", {35, 62, 183}},
      {"NODE^{Enter}", {35, 183, 357}},
      {"node^{Esc}", {35, 183, 357}},
  };
  for (const Case& c : cases) {
    test::HeadlessSession session(std::string("{F2}") + c.typed +
                                  "{dump}{Enter}{dump}{Enter}{dump}{Esc}");
    ASSERT_TRUE(Run(session)) << c.typed;
    EXPECT_EQ(ShownRecords(session), c.first_matches) << c.typed;
  }
}

// The script has no key to dismiss the failure message, yet the last screen is the plain editor on
// record 20: the message goes away unaided and the search line with it.
TEST_F(EditorTest, FailedSearchReturnsToItsStartRecord) {
  CreateFile();
  test::HeadlessSession session("{F3}20{Enter}{F2}ZZQQXX{Enter}{dump}");
  ASSERT_TRUE(Run(session));
  ASSERT_EQ(session.Dumps().size(), 1u);
  test::ScreenDump failed = test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_EQ(failed.TextAt(15, 20, 39), "Search Failed to locate requested text.");
  EXPECT_EQ(failed.AttrAt(15, 20), "71");
  test::ScreenDump after = session.Parsed();
  EXPECT_EQ(ShownRecord(after), 20);
  EXPECT_FALSE(after.Contains("Enter text to find:"));
  EXPECT_EQ(after.TextAt(21, 8, 24), "ESC       = Exit Program");
}

// F4 restores the matching record and carries the search on, so the first dump already shows
// record 6. The second search is started from there, but Esc returns to record 1, where the first
// one began.
TEST_F(EditorTest, SearchSteppingKeys) {
  CreateFile();
  SetRecord(3, "check your mail");
  // F4 restores record 3, which then no longer matches; F2 starts a new search.
  test::HeadlessSession session("{F2}MAIL{Enter}{F4}{dump}{F2}NODE^{Enter}{dump}{Esc}");
  ASSERT_TRUE(Run(session));
  EXPECT_EQ(ShownRecords(session), (std::vector<int>{6, 35}));
  EXPECT_EQ(Record(3), Padded(std::string(DefaultText(3))));
  EXPECT_EQ(ShownRecord(session.Parsed()), 1);
}

// An empty text is treated as giving up, not as a search without matches, so no failure message
// may appear.
TEST_F(EditorTest, EmptySearchTextEndsTheSearchAtOnce) {
  CreateFile();
  test::HeadlessSession session("{F3}7{Enter}{F2}{Enter}");
  ASSERT_TRUE(Run(session));
  EXPECT_EQ(ShownRecord(session.Parsed()), 7);
  EXPECT_FALSE(session.Parsed().Contains("Search Failed"));
}

// The leading blanks and the tab must go and the name must be upper-cased before it is shown and
// used. The question changes colour at column 31, where "Create" begins, and the Y offered stands
// in column 52. A new file is 614 records of 80 bytes, 49,120 in all.
TEST_F(EditorTest, MissingFileIsCreatedAfterTheAnsiPrompt) {
  test::HeadlessSession session("{dump}y{Esc}");
  EXPECT_FALSE(Run(session, "  \tnewtext"));
  ASSERT_EQ(session.Dumps().size(), 1u);
  test::ScreenDump prompt = test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_EQ(prompt.TextAt(7, 10, 43), "`NEWTEXT' not found! Create it now (y/n)? Y");
  EXPECT_EQ(prompt.AttrAt(7, 10), "0A");
  EXPECT_EQ(prompt.AttrAt(7, 30), "0A");
  EXPECT_EQ(prompt.AttrAt(7, 31), "0E");
  EXPECT_EQ(prompt.AttrAt(7, 52), "4E");
  EXPECT_EQ(dir_.ReadFile("NEWTEXT").size(), 49120u);
}

// Enter is enough because the field already holds the Y; Esc then leaves the editor, so Run is
// false.
TEST_F(EditorTest, EnterOnTheYShownCreatesTheFile) {
  test::HeadlessSession session("{Enter}{Esc}");
  EXPECT_FALSE(Run(session, "newtext"));
  EXPECT_EQ(dir_.ReadFile("NEWTEXT").size(), 49120u);
}

// The empty script stops the editor at its first wait, so the cursor can be read as the user would
// see it.
TEST_F(EditorTest, CreatePromptWaitsWithTheCursorOnTheY) {
  test::HeadlessSession session("");
  EXPECT_TRUE(Run(session, "newtext"));
  EXPECT_EQ(Cursor().row, 7);
  EXPECT_EQ(Cursor().column, 52);
}

// The text printed first stands for what the user had on the screen; it is captured after the
// printing and must return unchanged. The cursor is expected one row higher than it was left, on
// row 10 instead of 11.
TEST_F(EditorTest, AnsweringAnythingButYOrEnterCreatesNothingAndPutsTheScreenBack) {
  for (const char* answer : {"n", "N", "{Esc}", "x", "{Down}"}) {
    test::HeadlessSession session(answer);
    PrintAt("C:\\BRMK>mkbktext newtext", 10, 1, 0x07);
    Locate(11, 1);
    std::string before = session.Screen();
    EXPECT_FALSE(Run(session, "newtext"));
    EXPECT_FALSE(dir_.Exists("NEWTEXT"));
    EXPECT_EQ(session.Screen(), before);
    EXPECT_EQ(Cursor().row, 10);
    EXPECT_EQ(Cursor().column, 1);
  }
}

// A tail of blanks and tabs counts as no name. The message ends and the old screen returns without
// a key being typed. The example path takes the last 16 cells, columns 53 to 68, and differs from
// the rest by the blink bit: F0 against 70.
TEST_F(EditorTest, EmptyCommandLineShowsTheExampleAndEnds) {
  test::HeadlessSession session("{dump}");
  std::string before = session.Screen();
  EXPECT_FALSE(Run(session, " \t "));
  ASSERT_EQ(session.Dumps().size(), 1u);
  test::ScreenDump message = test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_EQ(message.TextAt(7, 11, 58),
            "Invalid Command line!   Example: MKBKTEXT c:\\brmk\\brmktext");
  EXPECT_EQ(message.AttrAt(7, 11), "70");
  EXPECT_EQ(message.AttrAt(7, 52), "70");
  for (int column = 53; column <= 68; ++column) {
    EXPECT_EQ(message.AttrAt(7, column), "F0");
  }
  EXPECT_EQ(session.Screen(), before);
}

// The path has 68 + 1 + 8 = 77 characters, so the creation question cannot fit on one row, and
// "Editing: " leaves room for 71 of them. Rows 7 and 8 are checked for the frame and the
// justification, where leftovers of the question would show. A frame character takes three bytes
// in UTF-8, hence the substr of 3.
TEST_F(EditorTest, LongPathStaysOnItsRowAndLeavesNoTraceOfThePrompt) {
  const std::string directory(68, 'd');  // a path of 77 characters
  dir_.MakeDir(directory);
  test::HeadlessSession session("y");
  ASSERT_TRUE(Run(session, directory + "/brmktext"));
  test::ScreenDump screen = session.Parsed();
  const std::string path = std::string(68, 'D') + "/BRMKTEXT";
  EXPECT_EQ(screen.TextAt(5, 1, 80), "Editing: " + path.substr(0, 71));
  EXPECT_FALSE(screen.Contains("not found!"));
  EXPECT_EQ(screen.Text(7).substr(0, 3), "\xE2\x94\x82");         // │
  EXPECT_EQ(screen.TextAt(8, 1, 2), "\xE2\x94\x9C\xE2\x94\x80");  // ├─
  EXPECT_EQ(screen.TextAt(7, 72, 9), "Left    \xE2\x94\x82");
  EXPECT_EQ(dir_.ReadFile(directory + "/BRMKTEXT").size(), 49120u);
}

// The cursor is hidden and on row 13 beforehand; afterwards it is visible on row 12, with the
// column kept.
TEST_F(EditorTest, LeavingPutsBackTheScreenAndTheCursor) {
  CreateFile();
  test::HeadlessSession session("{Down}{Esc}");
  PrintAt("C:\\BRMK>mkbktext brmktext", 12, 1, 0x07);
  Locate(13, 4, false);
  std::string before = session.Screen();
  EXPECT_FALSE(Run(session));
  EXPECT_EQ(session.Screen(), before);
  EXPECT_EQ(Cursor().row, 12);
  EXPECT_EQ(Cursor().column, 4);
  EXPECT_TRUE(Cursor().visible);
}

// The creation question still comes first, so the script answers y before the failure can be seen.
// Run is false because the editor gives up by itself.
TEST_F(EditorTest, UnopenableFileIsReported) {
  dir_.MakeDir("BRMKTEXT");  // a directory of that name: no file can be created
  test::HeadlessSession session("y{dump}");
  EXPECT_FALSE(Run(session));
  ASSERT_EQ(session.Dumps().size(), 1u);
  EXPECT_TRUE(test::ParseScreenDump(session.Dumps()[0]).Contains("Unable to open the file"));
  EXPECT_FALSE(session.Tones().empty());
}

}  // namespace
}  // namespace brmk::mkbktext
