#include "common/sig_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"

namespace brmk {
namespace {

// Runs each test in a fresh temporary directory, so that the DOS paths are plain file names.
class SigFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/sig_files_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // A SIG file with record length `record_len` and the given records (each padded with NULs
  // to the record length), followed by `tail` extra bytes.
  static std::string SigFileBytes(int record_len, const std::vector<std::string>& records,
                                  std::size_t tail = 0) {
    std::string bytes;
    bytes += static_cast<char>(record_len & 0xFF);
    bytes += static_cast<char>((record_len >> 8) & 0xFF);
    for (std::string r : records) {
      r.resize(static_cast<std::size_t>(record_len), '\0');
      bytes += r;
    }
    bytes.append(tail, 'x');
    return bytes;
  }
  // A conference record with every text field filled and the security level set.
  static std::string Record(const std::string& base, const std::string& name, int level) {
    std::string r(300, ' ');
    r.replace(0, base.size(), base);
    r.replace(40, name.size(), name);
    r.replace(65, 7, "DIR.LST");
    r.replace(100, 10, "DLPATH.LST");
    r.replace(130, 4, "PUBU");
    r.replace(160, 4, "PRVU");
    r.replace(190, 4, "PUBF");
    r.replace(220, 4, "PRVF");
    r[281] = static_cast<char>(level);
    return r;
  }

  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
};

TEST_F(SigFilesTest, SigListCountsWholeRecordsAndKeepsNamesAsStored) {
  std::string list(130, '\0');
  list.replace(2, 27, std::string("Main Board") + std::string(17, ' '));
  list.replace(64 + 2, 27, std::string("Second SIG, full width name"));
  Write("SIGLIST.DAT", list);

  std::int64_t count = -1;
  EXPECT_EQ(ReadSigCount("SIGLIST.DAT", count), kOk);
  EXPECT_EQ(count, 2);

  std::vector<std::string> names;
  EXPECT_EQ(ReadSigNames("SIGLIST.DAT", names), kOk);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Main Board                 ");
  EXPECT_EQ(names[1], "Second SIG, full width name");

  EXPECT_EQ(ReadSigCount("MISSING.DAT", count), kFileNotFound);
  EXPECT_EQ(count, 0);
  EXPECT_NE(ReadSigNames("MISSING.DAT", names), kOk);
  EXPECT_TRUE(names.empty());
}

TEST_F(SigFilesTest, SigFileGivesCountsAndDecodesEveryField) {
  // 2 + 3 * 300 = 902 bytes: three conferences, a one-byte map.
  Write("SIG0003.@@@", SigFileBytes(300, {Record("C:\\MSG\\GENERAL", "General", 10),
                                          Record("C:\\MSG\\TECH", "Tech Talk", 200),
                                          Record("C:\\MSG\\LAST", "Last", 255)}));
  SigFile sig;
  ASSERT_EQ(OpenSigFile(SigFilePath("", 3, ".@@@"), sig), kOk);
  EXPECT_EQ(sig.record_len_bytes, 300);
  EXPECT_EQ(sig.conference_count, 3);
  EXPECT_EQ(sig.bitmap_bytes, 1);

  Conference c;
  ASSERT_EQ(ReadConference(sig, 1, c), kOk);
  EXPECT_EQ(c.message_base_path, "C:\\MSG\\TECH");
  EXPECT_EQ(c.name, "Tech Talk");
  EXPECT_EQ(c.dir_lst_path, "DIR.LST");
  EXPECT_EQ(c.dlpath_lst_path, "DLPATH.LST");
  EXPECT_EQ(c.public_upload_dir, "PUBU");
  EXPECT_EQ(c.private_upload_dir, "PRVU");
  EXPECT_EQ(c.public_upload_dir_file, "PUBF");
  EXPECT_EQ(c.private_upload_dir_file, "PRVF");
  EXPECT_EQ(c.required_security_level, 200);
  ASSERT_EQ(ReadConference(sig, 2, c), kOk);
  EXPECT_EQ(c.name, "Last");
  EXPECT_EQ(c.required_security_level, 255);
  ASSERT_EQ(ReadConference(sig, 0, c), kOk);
  EXPECT_EQ(c.message_base_path, "C:\\MSG\\GENERAL");

  EXPECT_EQ(ReadConference(sig, 3, c), kInputPastEnd);
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(ReadConference(sig, -1, c), kInputPastEnd);
  CloseSigFile(sig);
  EXPECT_EQ(sig.handle, kNoHandle);
  EXPECT_EQ(sig.conference_count, 0);
}

TEST_F(SigFilesTest, BlankOrNulNameReadsEmpty) {
  std::string blanks = Record("BASE", "", 0);  // name field all blanks
  std::string nuls = Record("BASE", "", 0);
  nuls.replace(40, 25, std::string(25, '\0'));
  std::string mixed = Record("BASE", "Name", 0);
  mixed.replace(44, 21, std::string(10, ' ') + std::string(11, '\0'));
  Write("SIG0000.@@@", SigFileBytes(300, {blanks, nuls, mixed}));
  SigFile sig;
  ASSERT_EQ(OpenSigFile("SIG0000.@@@", sig), kOk);
  Conference c;
  const char* expected[] = {"", "", "Name"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(ReadConference(sig, i, c), kOk);
    EXPECT_EQ(c.name, expected[i]) << "conference " << i;
  }
  CloseSigFile(sig);
}

TEST_F(SigFilesTest, ShortRecordsAndTailRecordReadAsNulBeyondTheirBytes) {
  // L = 50: a record holds the path and the first 10 bytes of the name field only; the level at
  // offset 281 lies beyond the record and reads as 0 (not as a byte of the next record).
  std::string first(50, ' ');
  first.replace(0, 4, "ONE");
  first.replace(40, 10, "FirstName!");
  std::string second(50, '\xFF');
  // 2 + 2*50 + 48 bytes: the tail of 48 (L - 2) bytes counts as a third record.
  Write("SIG0001.@@@", SigFileBytes(50, {first, second}, 48));
  SigFile sig;
  ASSERT_EQ(OpenSigFile("SIG0001.@@@", sig), kOk);
  EXPECT_EQ(sig.conference_count, 3);
  Conference c;
  ASSERT_EQ(ReadConference(sig, 0, c), kOk);
  EXPECT_EQ(c.message_base_path, "ONE");
  EXPECT_EQ(c.name, "FirstName!");
  EXPECT_EQ(c.dir_lst_path, "");
  EXPECT_EQ(c.required_security_level, 0);
  ASSERT_EQ(ReadConference(sig, 2, c), kOk);
  EXPECT_EQ(c.message_base_path, std::string(40, 'x'));
  EXPECT_EQ(c.name, std::string(8, 'x'));
  CloseSigFile(sig);
}

TEST_F(SigFilesTest, MissingOrUnusableSigFileHasNoConferences) {
  struct Case {
    const char* what;
    std::string bytes;  // empty text: no file at all
    bool create;
  };
  const Case cases[] = {
      {"missing file", "", false},
      {"empty file", "", true},
      {"one byte", "\x10", true},
      {"record length 0", SigFileBytes(0, {}, 600), true},
      {"negative record length", SigFileBytes(-300, {}, 600), true},
  };
  for (const Case& test : cases) {
    std::filesystem::remove("SIG0009.@@@");
    if (test.create) {
      Write("SIG0009.@@@", test.bytes);
    }
    SigFile sig;
    OpenSigFile("SIG0009.@@@", sig);
    EXPECT_EQ(sig.handle, kNoHandle) << test.what;
    EXPECT_EQ(sig.conference_count, 0) << test.what;
    EXPECT_EQ(sig.bitmap_bytes, 0) << test.what;
    Conference c;
    EXPECT_EQ(ReadConference(sig, 0, c), kInputPastEnd) << test.what;
  }
}

TEST_F(SigFilesTest, BitmapBytesRoundsUp) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {{0, 0}, {1, 1},  {7, 1}, {8, 1},
                                                         {9, 2}, {16, 2}, {17, 3}};
  for (auto [n, b] : cases) {
    EXPECT_EQ(BitmapBytes(n), b) << "N = " << n;
  }
}

TEST_F(SigFilesTest, SecurityMapTakesTheFirstBytesOrStaysClear) {
  Write("SIG0002.sec", std::string("\x05\x80\x7F", 3));
  std::vector<std::uint8_t> map;
  EXPECT_EQ(ReadSecurityMap("SIG0002.sec", 2, map), kOk);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0x05, 0x80}));
  // A file shorter than the map leaves the rest clear.
  EXPECT_EQ(ReadSecurityMap("SIG0002.sec", 5, map), kOk);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0x05, 0x80, 0x7F, 0, 0}));
  // A missing file gives an all-clear map of B bytes.
  map.assign(7, 0xFF);
  EXPECT_EQ(ReadSecurityMap("SIG0005.sec", 3, map), kFileNotFound);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(SigFilesTest, ConferenceNamesAreCutOrPaddedAndMissingLinesBlank) {
  Write("SIG0000.lst",
        "General\r\nA name much longer than twenty-five\r\n\r\nUnix line\nlast line no end");
  std::vector<std::string> names;
  EXPECT_EQ(ReadConferenceNames("SIG0000.lst", 7, names), kOk);
  const std::vector<std::string> expected = {
      "General                  ", "A name much longer than t", std::string(25, ' '),
      "Unix line                ", "last line no end         ", std::string(25, ' '),
      std::string(25, ' ')};
  EXPECT_EQ(names, expected);

  // Only the first N lines are taken.
  EXPECT_EQ(ReadConferenceNames("SIG0000.lst", 2, names), kOk);
  EXPECT_EQ(names, (std::vector<std::string>{expected[0], expected[1]}));

  // A Ctrl-Z ends the text.
  Write("SIG0001.lst", "One\r\nTwo\r\n\x1AThree\r\n");
  EXPECT_EQ(ReadConferenceNames("SIG0001.lst", 3, names), kOk);
  EXPECT_EQ(names[1], "Two                      ");
  EXPECT_EQ(names[2], std::string(25, ' '));

  EXPECT_EQ(ReadConferenceNames("SIG0004.lst", 2, names), kFileNotFound);
  EXPECT_EQ(names, (std::vector<std::string>{std::string(25, ' '), std::string(25, ' ')}));
}

TEST_F(SigFilesTest, BitHelpersAddressBitCOfByteCDiv8) {
  std::vector<std::uint8_t> map(2, 0);
  SetBit(map, 0);
  SetBit(map, 9);
  SetBit(map, 15);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0x01, 0x82}));
  EXPECT_TRUE(TestBit(map, 9));
  EXPECT_FALSE(TestBit(map, 8));
  ClearBit(map, 15);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0x01, 0x02}));
  // Beyond the map: tests clear, set and clear change nothing.
  map.assign(2, 0xFF);
  EXPECT_FALSE(TestBit(map, 16));
  EXPECT_FALSE(TestBit(map, -1));
  SetBit(map, 16);
  ClearBit(map, 16);
  ClearBit(map, -1);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0xFF, 0xFF}));
}

TEST(SigFilePathTest, BuildsFourDigitNames) {
  EXPECT_EQ(SigFilePath("C:\\BBS\\SIGS\\", 0, ".@@@"), "C:\\BBS\\SIGS\\SIG0000.@@@");
  EXPECT_EQ(SigFilePath("D:\\", 42, ".sec"), "D:\\SIG0042.sec");
  EXPECT_EQ(SigFilePath("", 1234, ".lst"), "SIG1234.lst");
}

}  // namespace
}  // namespace brmk
