// Archives and the views of the DIR file editor on real archives made with zip and arj (and
// the LHA writer of the test builders): FILE_ID.DIZ found without regard to case, member lists,
// names with shell metacharacters that reach no shell, the automatic FILE_ID.DIZ of an entry
// without a description, the built-in viewer, the configured viewers and chafa, and the
// auxiliary keys Alt-F1, F5 and Alt-J.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "bkfiler/fileops/archive_members.h"
#include "bkfiler/fileops/file_view.h"
#include "bkfiler/program_state.h"
#include "bkfiler/tests/editor_fixture.h"
#include "tests/support/archive_builders.h"
#include "tests/support/temp_dir.h"

namespace brmk::bkfiler::test {
namespace {

// Two lines with CR LF, so the tests can check both the exact text and how the second line is
// carried over into a DIR entry.
const std::string kDiz = "A FILE_ID.DIZ line\r\nand a second one\r\n";

// An empty `diz_name` gives an archive without a description. README.TXT comes first and has 9
// bytes (7 letters and blanks plus CR LF); the member list test checks it by that position and
// size.
std::vector<std::pair<std::string, std::string>> Members(const std::string& diz_name) {
  std::vector<std::pair<std::string, std::string>> members = {{"README.TXT", "read me\r\n"}};
  if (!diz_name.empty()) {
    members.emplace_back(diz_name, kDiz);
  }
  return members;
}

TEST(Archives, FileIdDizIsFoundWithoutRegardToCaseInEveryKind) {
  brmk::test::TempDir dir;
  // Maps drive C to the temporary directory, so that "C:\A.ZIP" is the A.ZIP built there.
  setenv("BRMK_DRIVES", ("C=" + dir.path()).c_str(), 1);
  const struct {
    std::string name;
    FileKind kind;
  } kinds[] = {{"A.ZIP", FileKind::kZip}, {"A.ARJ", FileKind::kArj}, {"A.LZH", FileKind::kLha}};
  for (const auto& [file, kind] : kinds) {
    for (const std::string diz_name : {"FILE_ID.DIZ", "file_id.diz", ""}) {
      std::string label = file;
      label += " " + diz_name;
      // Each file name is built three times. zip adds to an archive that already exists, so
      // without this the last pass, which wants no FILE_ID.DIZ, would still find the one from the
      // pass before.
      std::filesystem::remove(dir.Path(file));
      ASSERT_TRUE(builders::WriteArchive(dir.Path(file), Members(diz_name), {1994, 11, 20}))
          << label;
      const std::string dos_path = "C:\\" + file;
      EXPECT_EQ(KindOfFile(dos_path), kind) << label;
      std::string text;
      // The empty name is the negative case: the call must return false and leave the text empty.
      EXPECT_EQ(ReadFileIdDiz(dos_path, kind, text), !diz_name.empty()) << label;
      EXPECT_EQ(text, diz_name.empty() ? "" : kDiz) << label;
      std::vector<ArchiveMember> members;
      ASSERT_EQ(ListArchive(dos_path, kind, members), kOk) << label;
      // README.TXT alone, or README.TXT and the description.
      ASSERT_EQ(members.size(), diz_name.empty() ? 1u : 2u) << label;
      EXPECT_EQ(members[0].name, "README.TXT") << label;
      EXPECT_EQ(members[0].size_bytes, 9) << label;
      EXPECT_EQ(members[0].year, 1994) << label;
      EXPECT_EQ(members[0].month, 11) << label;
      EXPECT_EQ(members[0].day, 20) << label;
    }
  }
  // Nothing was extracted where the program runs, and no temporary directory was left.
  EXPECT_FALSE(std::filesystem::exists("FILE_ID.DIZ"));
  unsetenv("BRMK_DRIVES");
}

TEST(Archives, NamesWithShellMetacharactersReachNoShell) {
  brmk::test::TempDir dir;
  setenv("BRMK_DRIVES", ("C=" + dir.path()).c_str(), 1);
  const std::filesystem::path saved = std::filesystem::current_path();
  // A shell started by the code under test would create its files relative to the current
  // directory. Making that the temporary directory puts them where the checks at the end look.
  std::filesystem::current_path(dir.path());
  // Unquoted, the first name would end a command at the semicolon and run touch, making q.ARJ. The
  // second would run ls with its output sent to r, and its lone quote would break a command line
  // quoted with single quotes.
  for (const std::string name : {";touch q.ARJ", "$(ls>r)'.ARJ"}) {
    // The archive is built under a plain name and renamed afterwards, so the odd name reaches only
    // the functions under test and not the tool that builds the archive.
    ASSERT_TRUE(builders::WriteArchive(dir.Path("staging.ARJ"), Members("FILE_ID.DIZ"), {}));
    std::filesystem::rename(dir.Path("staging.ARJ"), dir.Path(name));
    std::string text;
    EXPECT_TRUE(ReadFileIdDiz("C:\\" + name, FileKind::kArj, text)) << name;
    EXPECT_EQ(text, kDiz) << name;
    std::vector<ArchiveMember> members;
    EXPECT_EQ(ListArchive("C:\\" + name, FileKind::kArj, members), kOk) << name;
  }
  EXPECT_FALSE(dir.Exists("q"));
  EXPECT_FALSE(dir.Exists("q.ARJ"));
  EXPECT_FALSE(dir.Exists("r"));
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  std::filesystem::current_path(saved);
  unsetenv("BRMK_DRIVES");
}

TEST(Archives, TheListingNamesEveryMemberAndTheTotals) {
  // Two members make six lines: the members stand at index 2 and 3 and the totals at index 5,
  // where 40 + 9 gives 49. The date is printed month first, so 1 February 1993 is 02-01-93.
  const std::vector<std::string> lines = ArchiveListing(
      {{"FILE_ID.DIZ", 40, 1993, 2, 1, 12, 0}, {"README.TXT", 9, 1993, 2, 1, 12, 5}});
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[2].find("FILE_ID.DIZ"), std::string::npos);
  EXPECT_NE(lines[2].find("         40  02-01-93 12:00"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("README.TXT"), std::string::npos);
  EXPECT_NE(lines[5].find("2 files"), std::string::npos);
  EXPECT_NE(lines[5].find("         49"), std::string::npos) << lines[5];
}

class ArchiveViewTest : public EditorTest {};

// Both entries carry the placeholder description, but only one archive has something to replace it
// with. The other must keep the placeholder without a tone or a message, unlike the same lack
// after Alt-F1.
TEST_F(ArchiveViewTest, AnArchiveWithoutDescriptionGetsItsFileIdDizSilently) {
  ASSERT_TRUE(
      builders::WriteArchive(bbs_.Host("BBS/DL/UTILS/HASDIZ.ZIP"), Members("file_id.diz"), {}));
  ASSERT_TRUE(builders::WriteArchive(bbs_.Host("BBS/DL/UTILS/NODIZ.ZIP"), Members(""), {}));
  SetUtils(kHeader + FileLine("HASDIZ.ZIP", "1", "01-01-90", "No Description Available") +
           FileLine("NODIZ.ZIP", "1", "01-01-90", "No Description Available"));
  // No key asks for the description; the waits before the dumps leave the editor time to fetch it
  // by itself.
  Edit("{wait 2}{dump}{PgDn}{wait 6}{dump}{PgUp}{Esc}");
  const ScreenDump with = Dump(0);
  EXPECT_EQ(with.TextAt(7, 34, 18), "A FILE_ID.DIZ line");
  // The continuation mark stands two columns to the left, at 32, so the text after "| " lines up
  // with the first line at column 34.
  EXPECT_EQ(with.TextAt(8, 32, 18), "| and a second one");
  const ScreenDump without = Dump(1);
  EXPECT_EQ(without.TextAt(7, 34, 24), "No Description Available");
  EXPECT_FALSE(without.Contains("No FILE_ID.DIZ Present"));
  EXPECT_EQ(ErrorTones(), 0);
  // The new description must also have reached the DIR file, not only the screen.
  EXPECT_NE(Utils().find("| and a second one"), std::string::npos) << Utils();
}

TEST_F(ArchiveViewTest, F2ShowsATextFileInTheViewerAndAnArchiveAsItsList) {
  bbs_.Write("BBS/DL/UTILS/NOTES.TXT", "first line of the notes\r\nsecond line\r\n");
  ASSERT_TRUE(builders::WriteArchive(bbs_.Host("BBS/DL/UTILS/HASDIZ.LZH"), Members("FILE_ID.DIZ"),
                                     {1991, 8, 5}));
  SetUtils(kHeader + FileLine("NOTES.TXT", "1", "01-01-90", "Notes") +
           FileLine("HASDIZ.LZH", "1", "01-01-90", "An archive"));
  // The same key is pressed on both entries, and the x after each dump closes what it opened. PgDn
  // moves from the text file to the archive in between.
  Edit("{F2}{dump}x{PgDn}{wait 6}{F2}{dump}x{Esc}");
  const ScreenDump text = Dump(0);
  EXPECT_EQ(text.TextAt(1, 30, 22), " Viewing: (NOTES.TXT) ");
  EXPECT_EQ(text.TextAt(3, 2, 23), "first line of the notes");
  EXPECT_EQ(text.TextAt(4, 2, 11), "second line");
  EXPECT_EQ(text.AttrAt(3, 2), "0E");
  EXPECT_EQ(text.TextAt(25, 34, 13), " Press a Key ");
  const ScreenDump list = Dump(1);
  EXPECT_TRUE(list.Contains("README.TXT")) << session_->Dumps()[1];
  EXPECT_TRUE(list.Contains("FILE_ID.DIZ"));
  EXPECT_TRUE(list.Contains("2 files"));
}

TEST_F(ArchiveViewTest, TheViewerShowsTheFileAPageAtATimeUntilN) {
  std::string notes;
  for (int line = 1; line <= 50; ++line) {
    notes += "line " + std::to_string(line) + "\r\n";
  }
  bbs_.Write("BBS/DL/UTILS/NOTES.TXT", notes);
  SetFileDate(bbs_.Host("BBS/DL/UTILS/NOTES.TXT"), 1990, 1, 1);
  // The entry gives the real size and date of the file, so entry and file agree during the test.
  SetUtils(kHeader + FileLine("NOTES.TXT", std::to_string(notes.size()), "01-01-90", "Notes"));
  // A page is the 21 rows inside the frame; any key but N shows the next one.
  Edit("{F2}{dump}y{dump}n{dump}x{Esc}");
  const ScreenDump first = Dump(0);
  EXPECT_EQ(first.TextAt(3, 2, 7), "line 1 ");
  EXPECT_EQ(first.TextAt(23, 2, 7), "line 21");
  EXPECT_EQ(first.TextAt(25, 33, 14), "More? [Y,n]: Y");
  const ScreenDump second = Dump(1);
  EXPECT_EQ(second.TextAt(3, 2, 7), "line 22");
  EXPECT_EQ(second.TextAt(4, 2, 7), "line 23");
  EXPECT_EQ(second.TextAt(23, 2, 7), "line 42");
  // After N the second page stays on the screen and only the prompt changes, so one more key is
  // needed to leave the viewer.
  const ScreenDump ended = Dump(2);
  EXPECT_EQ(ended.TextAt(23, 2, 7), "line 42");  // N showed no more
  EXPECT_EQ(ended.TextAt(25, 34, 13), " Press a Key ");
}

TEST_F(ArchiveViewTest, AltF1NamesAMissingFileIdDizF5TellsTheFreeSpaceAndAltJRunsTheShell) {
  ASSERT_TRUE(builders::WriteArchive(bbs_.Host("BBS/DL/UTILS/NODIZ.ZIP"), Members(""), {}));
  SetFileDate(bbs_.Host("BBS/DL/UTILS/NODIZ.ZIP"), 1990, 1, 1);
  const std::string size =
      std::to_string(std::filesystem::file_size(bbs_.Host("BBS/DL/UTILS/NODIZ.ZIP")));
  SetUtils(kHeader + FileLine("NODIZ.ZIP", size, "01-01-90", "Described"));
  // The command interpreter leaves a mark that it ran.
  bbs_.Write("BBS/BIN/SHELL", "#!/bin/sh\necho ran > \"$0.RAN\"\n");
  ASSERT_EQ(chmod(bbs_.Host("BBS/BIN/SHELL").c_str(), 0755), 0);
  // Alt-J is to start the program that COMSPEC names, here the script above. It writes its mark
  // beside itself, as SHELL.RAN, so the check does not depend on the screen.
  setenv("COMSPEC", bbs_.Host("BBS/BIN/SHELL").c_str(), 1);
  // The three keys run in one session and each is dumped. The c after F5 answers with the drive,
  // and the x closes the answer.
  Edit("{A-F1}{dump}{wait 60}{F5}c{dump}x{A-j}{dump}{Esc}");
  unsetenv("COMSPEC");
  EXPECT_EQ(Dump(0).TextAt(13, 28, 24), " No FILE_ID.DIZ Present ");
  // The single tone belongs to the missing FILE_ID.DIZ; F5 and Alt-J must add none.
  EXPECT_EQ(ErrorTones(), 1);
  EXPECT_EQ(Dump(1).TextAt(15, 13, 31), " Space Available on Drive C is ");
  EXPECT_TRUE(Dump(1).Contains(" bytes ")) << session_->Dumps()[1];
  EXPECT_EQ(bbs_.Read("BBS/BIN/SHELL.RAN"), "ran\n");
  EXPECT_EQ(Dump(2).TextAt(7, 1, 9), "NODIZ.ZIP");  // the editor is back as it was
  EXPECT_EQ(Dump(2).TextAt(7, 34, 9), "Described");
}

TEST_F(ArchiveViewTest, AConfiguredViewerGetsThePathAsAnArgumentOfItsOwnAndNoShellRuns) {
  // The viewer writes each of its arguments on a line of SHOW.ARGS.
  bbs_.Write("BBS/BIN/SHOW", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.ARGS\"\n");
  ASSERT_EQ(chmod(bbs_.Host("BBS/BIN/SHOW").c_str(), 0755), 0);
  // The archive setting carries an option and the GIF setting does not. This shows that the
  // setting is split at the blank and that the path is added after it as one more argument.
  Program().settings.archive_utility = "C:\\BBS\\BIN\\SHOW -v";
  Program().settings.gif_viewer = "C:\\BBS\\BIN\\SHOW";
  // A shell would create Q.ZIP and R, and would not run the viewer at all for the quote.
  const std::string names[] = {";TOUCH>Q.ZIP", "$(>R).GIF", "IT'S.GIF"};
  std::string text = kHeader;
  for (const std::string& name : names) {
    // The bytes open with the signatures of the two formats but are no whole archive or picture;
    // that is enough, as the script only records its arguments and never opens the file.
    const std::string bytes = name.ends_with(".ZIP") ? "PK\x03\x04 zip" : "GIF89a gif";
    bbs_.Write("BBS/DL/UTILS/" + name, bytes);
    SetFileDate(bbs_.Host("BBS/DL/UTILS/" + name), 1990, 1, 1);
    text += FileLine(name, std::to_string(bytes.size()), "01-01-90", "Shown by the viewer");
  }
  SetUtils(text);
  // The three entries are shown in the order of `names`, each closed with x before PgDn goes to
  // the next.
  Edit("{F2}{wait 2}x{PgDn}{F2}{wait 2}x{PgDn}{F2}{wait 2}x{Esc}");
  // The script appends, so the file holds the arguments of all three runs in order: "-v" and a
  // path for the ZIP, then one path for each GIF. A path split or changed on the way would add or
  // alter a line.
  EXPECT_EQ(bbs_.Read("BBS/BIN/SHOW.ARGS"), "-v\n" + bbs_.Host("BBS/DL/UTILS/" + names[0]) + "\n" +
                                                bbs_.Host("BBS/DL/UTILS/" + names[1]) + "\n" +
                                                bbs_.Host("BBS/DL/UTILS/" + names[2]) + "\n");
  // A redirection would create its file in the directory the viewer was started from, so both
  // likely places are checked.
  for (const std::string made : {"Q.ZIP", "R"}) {
    EXPECT_FALSE(std::filesystem::exists(made)) << made;  // in the node directory
    EXPECT_FALSE(bbs_.dir().Exists("BBS/DL/UTILS/" + made)) << made;
  }
}

TEST_F(ArchiveViewTest, AGifWithoutViewerIsDrawnWithChafaOrNamesWhatIsMissing) {
  // A GIF of 2 by 1 pixels, red and white.
  constexpr char kGif[] =
      "GIF89a\x02\x00\x01\x00\x80\x00\x00\xff\x00\x00\xff\xff\xff"
      "\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00\x3b";
  // The picture contains zero bytes, so its length is taken from the array, less the closing zero
  // of the literal; building the string from the pointer alone would stop at the first zero.
  const std::string gif(kGif, sizeof kGif - 1);
  bbs_.Write("BBS/DL/UTILS/RED.GIF", gif);
  SetFileDate(bbs_.Host("BBS/DL/UTILS/RED.GIF"), 1990, 1, 1);
  SetUtils(kHeader + FileLine("RED.GIF", std::to_string(gif.size()), "01-01-90", "A picture"));
  const char* path_setting = std::getenv("PATH");
  // A copy is needed because the setenv below may invalidate the pointer that getenv returned.
  const std::string path = path_setting != nullptr ? path_setting : "";

  // With only the node directory to search, chafa is not found even where it is installed. The old
  // value is put back before the check further down, which needs the real PATH.
  setenv("PATH", bbs_.Host("BBS/NODE1").c_str(), 1);  // no chafa
  Edit("{F2}{dump}{wait 60}{Esc}");
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(Dump(0).Contains("No GIF viewer is set, and chafa is not installed"))
      << session_->Dumps()[0];
  EXPECT_EQ(ErrorTones(), 1);

  // Only the drawing half depends on chafa; the half above has already run when the test is
  // skipped here.
  if (system("command -v chafa >/dev/null") != 0) {
    GTEST_SKIP() << "chafa is not installed";
  }
  Edit("{F2}{dump}x{Esc}");
  const ScreenDump picture = Dump(0);
  EXPECT_TRUE(picture.Contains("Press a Key")) << session_->Dumps()[0];
  EXPECT_FALSE(picture.Contains("RED.GIF"));  // the editor is not on the screen
  // What chafa draws may differ between versions, so the test asks only that some cell has an
  // attribute other than 07. Row 25 is left out, since the viewer's prompt stands there in the
  // tests above.
  bool painted = false;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      painted = painted || picture.AttrAt(row, column) != "07";
    }
  }
  EXPECT_TRUE(painted) << session_->Dumps()[0];
}

}  // namespace
}  // namespace brmk::bkfiler::test
