// The editor paths: the check of a typed path, and the screen over the main menu writing
// BRMKSM.CFG, on the headless console against real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/editors/define_editors.h"
#include "brmksm/editors/editor_path.h"
#include "brmksm/menu/main_menu.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/small_bbs.h"
#include "common/files.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

// Feeds scripted keys to the editor screen and compares three results: what was drawn, what the
// program state holds and what BRMKSM.CFG contains. The fixture puts a few empty program files on
// disk, since completing a path depends on which files exist. Run draws the main menu, calls
// DefineEditors on top of it and collects the screens. Program() is shared state, so a path set
// there before Run is the one the screen opens with. Injected file faults are shared too and are
// cleared after each test.
class EditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbs_.LoadIntoProgram();  // the current directory is C:\BBS, the BBS home directory
    bbs_.dir().WriteFile("TOOLS/qe.exe", "");
    bbs_.dir().WriteFile("TOOLS/BOTH.EXE", "");
    bbs_.dir().WriteFile("TOOLS/BOTH.COM", "");
    bbs_.dir().WriteFile("TOOLS/ONLY.COM", "");
    bbs_.dir().WriteFile("BBS/LOCAL.EXE", "");
  }
  void TearDown() override { ClearFaults(); }

  struct ScreenRun {
    // True when the script ran out while the screen still wanted a key, so expecting false checks
    // that the keys really close the screen.
    bool waited = false;
    Flow flow;
    brmk::test::ScreenDump screen;
    std::vector<brmk::test::ScreenDump> dumps;
  };

  // The main menu's image with the editor screen over it.
  ScreenRun Run(const std::string& script, bool editors_only = false) {
    brmk::test::HeadlessSession session(script);
    ProgramState& state = Program();
    state.attributes = MainMenuAttributes(false);
    state.editors_only = editors_only;
    ScreenRun run;
    run.waited = session.Run([&] {
      ShowMainMenuImage();
      run.flow = DefineEditors();
    });
    // This is the screen at the end of the session, while the dumps show the points where the
    // script says {dump}.
    run.screen = session.Parsed();
    for (const std::string& dump : session.Dumps()) {
      run.dumps.push_back(brmk::test::ParseScreenDump(dump));
    }
    return run;
  }

  std::string Config() const { return bbs_.dir().ReadFile("BBS/BRMKSM.CFG"); }

  test::SmallBbs bbs_;
};

TEST_F(EditorsTest, APathIsCompletedWithTheExtensionOfTheFileThatExists) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // With no extension typed, .EXE wins over .COM when both exist, so BOTH becomes BOTH.EXE. A
  // typed extension is kept even if the file is missing. LOCAL has no directory and is found in
  // the current one, and a name that matches neither extension gives an empty path.
  const std::vector<Case> cases = {
      {"C:\\TOOLS\\QE", "C:\\TOOLS\\QE.EXE"},
      {"C:\\TOOLS\\QE.EXE   ", "C:\\TOOLS\\QE.EXE"},
      {"C:\\TOOLS\\MISSING.EXE", "C:\\TOOLS\\MISSING.EXE"},
      {"C:\\TOOLS\\MISSING.COM", "C:\\TOOLS\\MISSING.COM"},
      {"C:\\TOOLS\\BOTH", "C:\\TOOLS\\BOTH.EXE"},
      {"C:\\TOOLS\\ONLY", "C:\\TOOLS\\ONLY.COM"},
      {"LOCAL", "LOCAL.EXE"},
      {"C:\\NONE", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckEditorPath(c.typed), c.stored) << c.typed;
  }
}

TEST_F(EditorsTest, BothPathsAreEditedOnceAndWrittenToBrmksmCfg) {
  Program().graphics_editor_path = "C:\\TOOLS\\OLD.EXE";
  // Alt+C clears the old graphics path before C:\NONE is typed. Esc in the second field still
  // stores it, and as no such file exists the stored path is empty.
  const ScreenRun run = Run("{dump}c:\\tools\\qe{Enter}{wait 1}{dump}{A-c}C:\\NONE{Esc}{wait 1}");
  EXPECT_FALSE(run.waited);
  EXPECT_EQ(run.flow.next, Next::kMainMenu);
  ASSERT_EQ(run.dumps.size(), 2u);
  const brmk::test::ScreenDump& shown = run.dumps[0];
  EXPECT_EQ(shown.TextAt(6, 7, 14), "[A] Edit Users") << "over the main menu";
  EXPECT_EQ(shown.TextAt(16, 37, 9), "<F1> Help");
  EXPECT_EQ(shown.TextAt(18, 8, 29), "Path/Filename of Text Editor:");
  EXPECT_EQ(shown.TextAt(20, 8, 33), "Path/Filename of Graphics Editor:");
  EXPECT_EQ(shown.TextAt(20, 42, 16), "C:\\TOOLS\\OLD.EXE");
  EXPECT_EQ(shown.AttrAt(20, 42), "1E");
  EXPECT_EQ(shown.AttrAt(18, 38), "0E") << "editing the text editor";
  EXPECT_EQ(run.dumps[1].TextAt(18, 38, 16), "C:\\TOOLS\\QE.EXE ") << "the path stored";
  EXPECT_EQ(run.dumps[1].AttrAt(18, 37), "1E");
  EXPECT_EQ(run.dumps[1].AttrAt(18, 73), "1E");
  // An empty path keeps its own line, so the graphics editor stays the second line of the file.
  EXPECT_EQ(Config(), "C:\\TOOLS\\QE.EXE\r\n\r\n");
  EXPECT_EQ(Program().text_editor_path, "C:\\TOOLS\\QE.EXE");
  EXPECT_EQ(Program().graphics_editor_path, "");
}

// Esc does not skip the check of the path: the untouched BOTH is still completed to BOTH.EXE in
// the file.
TEST_F(EditorsTest, EscInTheFirstFieldGoesOnToTheSecond) {
  Program().text_editor_path = "C:\\TOOLS\\BOTH";
  const ScreenRun run = Run("{Esc}{wait 1}c:\\tools\\only{Enter}{wait 1}");
  EXPECT_FALSE(run.waited);
  EXPECT_EQ(Config(), "C:\\TOOLS\\BOTH.EXE\r\nC:\\TOOLS\\ONLY.COM\r\n");
}

TEST_F(EditorsTest, AFileThatCannotBeWrittenIsToldAndStaysAsItWas) {
  bbs_.dir().WriteFile("BBS/BRMKSM.CFG", "OLD\r\nFILE\r\n");
  for (bool editors_only : {false, true}) {
    // The first rename fails, once. The old file must survive and the work file BRMKSM.$$$ must be
    // gone afterwards.
    InjectFault("rename", kAccessDenied, 0, 1);
    // The first two Enters pass the two fields, and the last one answers the message that the dump
    // has caught.
    const ScreenRun run = Run("{Enter}{wait 1}{Enter}{wait 20}{dump}{Enter}", editors_only);
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_TRUE(
        run.dumps[0].Contains("BRMKSM.CFG was not written (Access denied): it is as it was."));
    EXPECT_EQ(Config(), "OLD\r\nFILE\r\n");
    EXPECT_FALSE(bbs_.dir().Exists("BBS/BRMKSM.$$$")) << "no work file left";
    EXPECT_EQ(run.flow.next, editors_only ? Next::kExit : Next::kMainMenu);
    EXPECT_EQ(run.flow.exit_status, editors_only ? 1 : 0);
  }
}

}  // namespace
}  // namespace brmk::brmksm
