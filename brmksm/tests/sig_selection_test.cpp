// SIG Selection on the headless console against real SIG files: the list, its keys, and the SIG
// data loaded only when another SIG is chosen.
#include "brmksm/sig_select/sig_selection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "brmksm/help/help_file_format.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/edit_users_bbs.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;

std::string SigName(int s) {
  return "Forum number " + std::to_string(s);
}

// The expected text of one list entry: four digits with leading zeros, a space, and the name
// filled with blanks to 27, so 4 + 1 + 27 = 32 columns, the width the tests read. Item(7) is "0007
// Forum number 7" and blanks. The resize would also cut a longer name.
std::string Item(int s) {
  char number[8];
  std::snprintf(number, sizeof number, "%04d", s);
  std::string name = SigName(s);
  name.resize(27, ' ');
  return std::string(number) + " " + name;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A BBS of `sig_count` SIGs; SIG 1 has five conferences of its own.
class SigsBbs {
 public:
  // The base BBS with its three users is built first, so the files written here are laid over it.
  // SIG 1 gets a SIG file and a name list that agree on five conferences, which makes it the one
  // to choose when a test wants a load to show.
  explicit SigsBbs(int sig_count) : bbs_(3) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(sig_count));
    for (int s = 0; s < sig_count; ++s) {
      names.push_back(SigName(s));
    }
    dir().WriteBytes("BBS/BKSYS/SIGS.DAT", b::SigList(names));
    dir().WriteBytes("BBS/SIGS/SIG0001.@@@", b::SigFile(std::vector<Conference>(5), 300));
    dir().WriteFile("BBS/LST/SIG0001.lst", b::TextLines({"One", "Two", "Three", "Four", "Five"}));
  }

  const brmk::test::TempDir& dir() const { return bbs_.small().dir(); }
  const test::EditUsersBbs& bbs() const { return bbs_; }

 private:
  test::EditUsersBbs bbs_;
};

struct SigRun {
  // True when the script ran out while the screen was still waiting for a key, false when
  // SelectSig returned on its own. In the first case `flow` keeps its default value, so the tests
  // look at it only after a key that ends the screen.
  bool waited = false;
  Flow flow;
  brmk::test::ScreenDump screen;
  std::vector<brmk::test::ScreenDump> dumps;
  std::size_t tones = 0;
};

// Loads SIG 0, renames its conferences on disk (a reload would show), then runs the screen.
SigRun RunSelection(const SigsBbs& sigs, const std::string& script) {
  brmk::test::HeadlessSession session(script);
  // Load must come before the list of names is rewritten: memory then holds the old names and the
  // disk the new ones, and the two can be told apart afterwards.
  sigs.bbs().Load(1);
  sigs.dir().WriteFile("BBS/LST/SIG0000.lst", b::TextLines({"Renamed", "Renamed", "Renamed"}));
  SigRun run;
  run.waited = session.Run([&] { run.flow = SelectSig(); });
  run.screen = session.Parsed();
  for (const std::string& dump : session.Dumps()) {
    run.dumps.push_back(brmk::test::ParseScreenDump(dump));
  }
  run.tones = session.Tones().size();
  return run;
}

std::string Keys(const char* key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) {
    keys += key;
  }
  return keys;
}

TEST(SigSelection, ListsTheSigsInTwoColumnsFromTheCurrentOne) {
  SigsBbs sigs(40);
  const SigRun run = RunSelection(sigs, "");
  ASSERT_TRUE(run.waited);
  const brmk::test::ScreenDump& s = run.screen;
  EXPECT_EQ(s.TextAt(1, 28, 25), "Select a SIG to Configure");
  EXPECT_EQ(s.TextAt(23, 7, 68),
            "<F1>=Help. Arrow Keys & PgUp/PgDn Moves. <ENTER>=Select. <ESC>=Abort");
  // A page is two columns of 18 rows, rows 4 to 21, so 36 items: 0 to 17 at column 6 and 18 to 35
  // at column 40. Forty SIGs leave four for a further page.
  EXPECT_EQ(s.TextAt(4, 6, 32), Item(0));
  EXPECT_EQ(s.TextAt(21, 6, 32), Item(17));
  EXPECT_EQ(s.TextAt(4, 40, 32), Item(18));
  EXPECT_EQ(s.TextAt(21, 40, 32), Item(35));
  EXPECT_EQ(s.AttrAt(4, 6), "0E") << "the current SIG is selected";
  EXPECT_EQ(s.AttrAt(5, 6), "71");
}

TEST(SigSelection, TheKeysMoveTheSelectionAndThePage) {
  struct Case {
    std::string keys;
    int page_start;   // the item at row 4, column 6
    int row, column;  // where the selection is
  };
  // Where the selection is follows from its distance to the page start. After three Rights it is
  // item 39 on a page that starts at 18: 39 - 18 = 21, which is 3 past the first column of 18, so
  // row 4 + 3 = 7 in column 40. A fourth step of 18 does not exist, so the move stops at the last
  // item.
  const std::vector<Case> cases = {
      {Keys("{Down}", 36), 18, 4, 40},  // item 37: the page moves one column
      {"{PgDn}", 36, 4, 6},             // item 37 on a page of its own
      {"{PgDn}{PgDn}", 36, 4, 6},       // fewer than 36 items follow: it stays
      {"{PgDn}{PgUp}", 0, 4, 6},
      {"{Right}{Right}{Right}", 18, 7, 40},  // 18, 36, then the last item, 39
      {"{Right}{Left}{Left}", 0, 4, 6},
      {"{Up}", 0, 4, 6},
  };
  for (const Case& c : cases) {
    SigsBbs sigs(40);
    const SigRun run = RunSelection(sigs, c.keys);
    ASSERT_TRUE(run.waited) << c.keys;
    EXPECT_EQ(run.screen.TextAt(4, 6, 32), Item(c.page_start)) << c.keys;
    EXPECT_EQ(run.screen.AttrAt(c.row, c.column), "0E") << c.keys;
  }
}

TEST(SigSelection, EscOrTheCurrentSigReloadsNothing) {
  // Esc must drop the selection even though it has moved to SIG 2, and Down followed by Up must
  // count as choosing the current SIG, not as a change.
  for (const char* keys : {"{Down}{Down}{Esc}", "{Enter}", "{Down}{Up}{Enter}"}) {
    SigsBbs sigs(3);
    const SigRun run = RunSelection(sigs, keys);
    EXPECT_FALSE(run.waited) << keys;
    EXPECT_EQ(run.flow.next, Next::kMainMenu) << keys;
    EXPECT_EQ(Program().current_sig, 0) << keys;
    // A reload would have put "Renamed" here, from the list written after loading.
    EXPECT_EQ(Program().conference_names.at(0), Padded("Main Board", 25))
        << keys << ": the names on disk were not read again";
  }
}

TEST(SigSelection, AnotherSigIsLoadedWithItsSigUserFile) {
  SigsBbs sigs(3);
  const SigRun run = RunSelection(sigs, "{Down}{Enter}");
  EXPECT_EQ(run.flow.next, Next::kMainMenu);
  const ProgramState& state = Program();
  EXPECT_EQ(state.current_sig, 1);
  EXPECT_EQ(state.user_files.conferences, 5);
  // The fifth name comes from SIG0001.lst and proves that the names were read along with the new
  // conference count.
  EXPECT_EQ(state.conference_names.at(4), Padded("Five", 25));
  // Three users, 5 conferences: B = 1, records of 24 bytes.
  EXPECT_EQ(sigs.dir().ReadBytes("BBS/BKSYS/sig0001.usr").size(), 3u * 24);
}

TEST(SigSelection, F1ShowsTheHelpAndTheListComesBackUnchanged) {
  SigsBbs sigs(40);
  // The three dumps are the list with its third item selected, the help, and the list after the
  // help is closed. The first and last are compared as raw text, so a difference in anything a
  // dump records would fail the test.
  brmk::test::HeadlessSession session("{Down}{Down}{dump}{F1}{dump}{Esc}{dump}");
  sigs.bbs().Load(1);
  const HelpFileBytes files = EncodeHelpFiles({{kSigSelectionHelp, "SIG SELECTION", {"SIGs."}}});
  Program().help = {files.index, files.text};
  session.Run([] { SelectSig(); });
  ASSERT_EQ(session.Dumps().size(), 3u);
  const brmk::test::ScreenDump help = brmk::test::ParseScreenDump(session.Dumps()[1]);
  EXPECT_TRUE(help.Contains("SIG SELECTION"));
  EXPECT_EQ(session.Dumps()[2], session.Dumps()[0]);
}

TEST(SigSelection, ASigListThatCannotBeReadIsToldAndNothingChanges) {
  SigsBbs sigs(3);
  brmk::test::HeadlessSession session("{wait 20}{dump}{Enter}");
  sigs.bbs().Load(1);
  // Removed only after Load, so the program state is complete and SelectSig is the first to meet
  // the lack of the file.
  std::filesystem::remove(sigs.dir().Path("BBS/BKSYS/SIGS.DAT"));
  Flow flow;
  // False because the Enter at the end of the script closes the message and lets SelectSig return.
  EXPECT_FALSE(session.Run([&] { flow = SelectSig(); }));
  ASSERT_EQ(session.Dumps().size(), 1u);
  EXPECT_TRUE(brmk::test::ParseScreenDump(session.Dumps()[0])
                  .Contains("The SIG list file cannot be read: the SIG stays as it is."));
  EXPECT_EQ(flow.next, Next::kMainMenu);
  EXPECT_EQ(Program().current_sig, 0);
}

}  // namespace
}  // namespace brmk::brmksm
