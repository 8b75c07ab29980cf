/*
 * Follows the help text from its source form to the files the program loads. The tests cover where
 * the index and text pair is looked for, how pages are encoded into fixed-size records, and how
 * the source is parsed and refused. The last test ties them to the screens: it gathers the help
 * contexts from the form tables and constants and compares them with the pages of the shipped
 * source, in both directions.
 */
#include "brmksm/help/help_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "brmksm/conferences/conference_screen.h"
#include "brmksm/edit_users/user_form_fields.h"
#include "brmksm/editors/define_editors.h"
#include "brmksm/finance/finance_screen.h"
#include "brmksm/help/help_file_format.h"
#include "brmksm/help/help_source.h"
#include "brmksm/print/print_screen.h"
#include "brmksm/sig_select/sig_selection.h"
#include "common/text.h"
#include "tests/support/temp_dir.h"

namespace brmk::brmksm {
namespace {

TEST(HelpFiles, AreFoundBesideTheProgramThenInTheInstalledDataDirectory) {
  brmk::test::TempDir dir;
  const std::string program = dir.Path("prefix/bin") + "/";
  dir.MakeDir("prefix/bin");

  EXPECT_TRUE(LoadHelpFiles(program).index.empty()) << "no help files: help is empty";
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("prefix/bin"))) << "nothing was created";

  dir.WriteFile("prefix/share/brmk/BRMKSM.ndx", "shared ndx");
  dir.WriteFile("prefix/share/brmk/BRMKSM.hlp", "shared hlp");
  dir.WriteFile("prefix/bin/BRMKSM.ndx", "own ndx");  // half a pair is not used
  HelpFiles help = LoadHelpFiles(program);
  EXPECT_EQ(std::string(help.index.begin(), help.index.end()), "shared ndx");
  EXPECT_EQ(std::string(help.text.begin(), help.text.end()), "shared hlp");

  // This completes the pair beside the program, which now wins over the shared one. Index and text
  // are both checked, so a mix of the two directories would show.
  dir.WriteFile("prefix/bin/BRMKSM.hlp", "own hlp");
  help = LoadHelpFiles(program);
  EXPECT_EQ(std::string(help.index.begin(), help.index.end()), "own ndx");
  EXPECT_EQ(std::string(help.text.begin(), help.text.end()), "own hlp");
}

TEST(HelpFileFormat, IndexesEveryContextUpToTheLast) {
  // Records are laid out in the order the pages are given, while the index is ordered by context.
  // Page 3 comes first and takes records 1 to 3, its title and two lines; page 1 has a title alone
  // and takes record 4.
  const HelpFileBytes files = EncodeHelpFiles({{3, "THIRD", {"a", "b"}}, {1, "FIRST", {}}});
  // Three bytes for each context from 1 to 3: a 16-bit first record and a one-byte record count.
  // Context 2 has an entry although it has no page, since entries are found by position.
  ASSERT_EQ(files.index.size(), 9u);
  ASSERT_EQ(files.text.size(), 4u * 62);
  EXPECT_EQ(GetInt16(files.index.data()), 4);  // context 1: record 4, one record
  EXPECT_EQ(files.index[2], 1);
  EXPECT_EQ(GetInt16(files.index.data() + 3), 0);  // context 2: no page
  EXPECT_EQ(files.index[5], 0);
  EXPECT_EQ(GetInt16(files.index.data() + 6), 1);  // context 3: records 1 to 3
  EXPECT_EQ(files.index[8], 3);
  // Records count from 1, so byte 62 starts record 2, the first line after the title THIRD.
  EXPECT_EQ(FieldText(files.text.data() + 62, 62), "a");
}

TEST(HelpSource, PagesAreTheLinesAfterTheirContextAndTitle) {
  // The comment and the blank line ahead of the first page are passed over, unlike other text
  // there, which is an error. CR LF line ends are stripped, but the indent of a line is kept.
  const HelpSource source = ParseHelpSource(
      "# comment\r\n\r\n@3 THIRD\r\nline one\r\n  indented\r\n\r\n@1 FIRST\r\n\r\n");
  ASSERT_EQ(source.error, "");
  ASSERT_EQ(source.pages.size(), 2u);
  EXPECT_EQ(source.pages[0].context, 3);
  EXPECT_EQ(source.pages[0].title, "THIRD");
  EXPECT_EQ(source.pages[0].lines, (std::vector<std::string>{"line one", "  indented"}))
      << "blank lines at the end of a page are dropped";
  EXPECT_EQ(source.pages[1].context, 1);
  EXPECT_TRUE(source.pages[1].lines.empty());
}

TEST(HelpSource, ASourceThatTheFilesCannotHoldIsRefused) {
  struct Case {
    std::string text;
    std::string error;
  };
  // One character over the limit of 62.
  const std::string long_line(63, 'x');
  std::string many_lines = "@1 MANY\n";
  // Fourteen lines, one more than a page holds. This error names the context instead of a line, as
  // it concerns the page as a whole.
  for (int i = 0; i < 14; ++i) {
    many_lines += "line\n";
  }
  const std::vector<Case> cases = {
      {"text\n@1 T\n", "line 1: text before the first page"},
      {"@0 T\n", "line 1: a help context is a number from 1 to 65535"},
      {"@x T\n", "line 1: a help context is a number from 1 to 65535"},
      {"@70000 T\n", "line 1: a help context is a number from 1 to 65535"},
      {"@1 T\n@1 U\n", "line 2: help context 1 has a page already"},
      {"@1\n", "line 1: a title has 1 to 60 characters"},
      {"@1 " + std::string(61, 'T') + "\n", "line 1: a title has 1 to 60 characters"},
      {"@1 T\n" + long_line + "\n", "line 2: a line has at most 62 characters"},
      {many_lines, "the page of help context 1 has more than 13 lines"},
  };
  for (const Case& c : cases) {
    const HelpSource source = ParseHelpSource(c.text);
    EXPECT_EQ(source.error, c.error) << c.text;
    // A refused source gives no pages at all, even when a good page came before the error, as in
    // the case of context 1 given twice.
    EXPECT_TRUE(source.pages.empty()) << c.text;
  }
}

// The help contexts that the screens set: the form tables of Edit Users and the finance
// screen, and the contexts of the other screens and questions.
std::set<int> ContextsTheScreensSet() {
  // A set, because fields may share a context: each counts once, which the comparison of sizes in
  // the shipped-source test relies on.
  std::set<int> contexts = {kRegistrationMarkHelp,
                            kCoSysopMarkHelp,
                            kTextEditorHelp,
                            kGraphicsEditorHelp,
                            kPrintHelp,
                            kSigSelectionHelp,
                            43 /* purge date */,
                            44 /* sort menu */};
  // The user form has two pages with a field table each, and both add their contexts.
  for (bool second_page : {false, true}) {
    for (const FormField& field : PageFields(second_page)) {
      contexts.insert(field.spec.help_context);
    }
  }
  for (const FormField& field : FinanceFields()) {
    contexts.insert(field.spec.help_context);
  }
  return contexts;
}

TEST(HelpSource, TheShippedSourceHasAPageForEveryContextAScreenSets) {
  std::ifstream in(BRMKSM_HELP_SOURCE, std::ios::binary);
  ASSERT_TRUE(in.is_open()) << BRMKSM_HELP_SOURCE;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const HelpSource source = ParseHelpSource(text);
  ASSERT_EQ(source.error, "");
  std::set<int> with_pages;
  for (const HelpPage& page : source.pages) {
    // A page with only a title does not count, so a context left without text is reported as
    // missing.
    if (!page.lines.empty()) {
      with_pages.insert(page.context);
    }
  }
  for (int context : ContextsTheScreensSet()) {
    EXPECT_TRUE(with_pages.contains(context)) << "help context " << context << " has no page";
  }
  // The loop above has shown that the screens' contexts are all among the pages. Equal sizes then
  // mean that there are no others.
  EXPECT_EQ(with_pages.size(), ContextsTheScreensSet().size()) << "a page no screen shows";
}

}  // namespace
}  // namespace brmk::brmksm
