// Archives and the views of the DIR file editor on real archives made with zip and arj (and
// the LHA writer of the test builders): FILE_ID.DIZ found without regard to case, member lists,
// names with shell metacharacters that reach no shell, the automatic FILE_ID.DIZ of an entry
// without a description, and the built-in viewer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bkfiler/fileops/archive_members.h"
#include "bkfiler/fileops/file_view.h"
#include "bkfiler/tests/editor_fixture.h"
#include "tests/support/archive_builders.h"
#include "tests/support/temp_dir.h"

namespace brmk::bkfiler::test {
namespace {

const std::string kDiz = "A FILE_ID.DIZ line\r\nand a second one\r\n";

std::vector<std::pair<std::string, std::string>> Members(const std::string& diz_name) {
  std::vector<std::pair<std::string, std::string>> members = {{"README.TXT", "read me\r\n"}};
  if (!diz_name.empty()) {
    members.emplace_back(diz_name, kDiz);
  }
  return members;
}

TEST(Archives, FileIdDizIsFoundWithoutRegardToCaseInEveryKind) {
  brmk::test::TempDir dir;
  setenv("BRMK_DRIVES", ("C=" + dir.path()).c_str(), 1);
  const struct {
    std::string name;
    FileKind kind;
  } kinds[] = {{"A.ZIP", FileKind::kZip}, {"A.ARJ", FileKind::kArj}, {"A.LZH", FileKind::kLha}};
  for (const auto& [file, kind] : kinds) {
    for (const std::string diz_name : {"FILE_ID.DIZ", "file_id.diz", ""}) {
      std::string label = file;
      label += " " + diz_name;
      std::filesystem::remove(dir.Path(file));
      ASSERT_TRUE(builders::WriteArchive(dir.Path(file), Members(diz_name), {1994, 11, 20}))
          << label;
      const std::string dos_path = "C:\\" + file;
      EXPECT_EQ(KindOfFile(dos_path), kind) << label;
      std::string text;
      EXPECT_EQ(ReadFileIdDiz(dos_path, kind, text), !diz_name.empty()) << label;
      EXPECT_EQ(text, diz_name.empty() ? "" : kDiz) << label;
      std::vector<ArchiveMember> members;
      ASSERT_EQ(ListArchive(dos_path, kind, members), kOk) << label;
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
  std::filesystem::current_path(dir.path());
  for (const std::string name : {";touch q.ARJ", "$(ls>r)'.ARJ"}) {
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
  std::filesystem::current_path(saved);
  unsetenv("BRMK_DRIVES");
}

TEST(Archives, TheListingNamesEveryMemberAndTheTotals) {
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

TEST_F(ArchiveViewTest, AnArchiveWithoutDescriptionGetsItsFileIdDizSilently) {
  ASSERT_TRUE(
      builders::WriteArchive(bbs_.Host("BBS/DL/UTILS/HASDIZ.ZIP"), Members("file_id.diz"), {}));
  ASSERT_TRUE(builders::WriteArchive(bbs_.Host("BBS/DL/UTILS/NODIZ.ZIP"), Members(""), {}));
  SetUtils(kHeader + FileLine("HASDIZ.ZIP", "1", "01-01-90", "No Description Available") +
           FileLine("NODIZ.ZIP", "1", "01-01-90", "No Description Available"));
  Edit("{wait 2}{dump}{PgDn}{wait 6}{dump}{PgUp}{Esc}");
  const ScreenDump with = Dump(0);
  EXPECT_EQ(with.TextAt(7, 34, 18), "A FILE_ID.DIZ line");
  EXPECT_EQ(with.TextAt(8, 32, 18), "| and a second one");
  const ScreenDump without = Dump(1);
  EXPECT_EQ(without.TextAt(7, 34, 24), "No Description Available");
  EXPECT_FALSE(without.Contains("No FILE_ID.DIZ Present"));
  EXPECT_EQ(ErrorTones(), 0);
  EXPECT_NE(Utils().find("| and a second one"), std::string::npos) << Utils();
}

TEST_F(ArchiveViewTest, F2ShowsATextFileInTheViewerAndAnArchiveAsItsList) {
  bbs_.Write("BBS/DL/UTILS/NOTES.TXT", "first line of the notes\r\nsecond line\r\n");
  ASSERT_TRUE(builders::WriteArchive(bbs_.Host("BBS/DL/UTILS/HASDIZ.LZH"), Members("FILE_ID.DIZ"),
                                     {1991, 8, 5}));
  SetUtils(kHeader + FileLine("NOTES.TXT", "1", "01-01-90", "Notes") +
           FileLine("HASDIZ.LZH", "1", "01-01-90", "An archive"));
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

}  // namespace
}  // namespace brmk::bkfiler::test
