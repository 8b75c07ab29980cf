#include "common/sig_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

// Each test has drive C: mapped to a fresh temporary directory; the files lie in C:\BBS, written
// with other letter cases than the DOS paths that name them.
class SigFilesTest : public TempDirTest {
 protected:
  void Write(const std::string& name, const std::string& bytes) const {
    WriteHostFile("c/bbs/" + name, bytes);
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
};

// The DOS path of a file in C:\BBS.
std::string Dos(const std::string& name) {
  return "C:\\BBS\\" + name;
}

TEST_F(SigFilesTest, SigListCountsWholeRecordsAndKeepsNamesAsStored) {
  std::string list(130, '\0');
  list.replace(2, 27, std::string("Main Board") + std::string(17, ' '));
  list.replace(64 + 2, 27, std::string("Second SIG, full width name"));
  Write("SigList.dat", list);

  std::int64_t count = -1;
  EXPECT_EQ(ReadSigCount(Dos("SIGLIST.DAT"), count), kOk);
  EXPECT_EQ(count, 2);

  std::vector<std::string> names;
  EXPECT_EQ(ReadSigNames(Dos("SIGLIST.DAT"), names), kOk);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "Main Board                 ");
  EXPECT_EQ(names[1], "Second SIG, full width name");

  EXPECT_EQ(ReadSigCount(Dos("MISSING.DAT"), count), kFileNotFound);
  EXPECT_EQ(count, 0);
  EXPECT_NE(ReadSigNames(Dos("MISSING.DAT"), names), kOk);
  EXPECT_TRUE(names.empty());
}

TEST_F(SigFilesTest, SigFileGivesCountsAndDecodesEveryField) {
  // 2 + 3 * 300 = 902 bytes: three conferences, a one-byte map.
  Write("sig0003.@@@", SigFileBytes(300, {Record("C:\\MSG\\GENERAL", "General", 10),
                                          Record("C:\\MSG\\TECH", "Tech Talk", 200),
                                          Record("C:\\MSG\\LAST", "Last", 255)}));
  SigFile sig;
  ASSERT_EQ(OpenSigFile(SigFilePath("C:\\BBS\\", 3, ".@@@"), sig), kOk);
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
  ASSERT_EQ(OpenSigFile(Dos("SIG0000.@@@"), sig), kOk);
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
  ASSERT_EQ(OpenSigFile(Dos("SIG0001.@@@"), sig), kOk);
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
    DosError opened;
  };
  const Case cases[] = {
      {"missing directory", "", false, kPathNotFound},
      {"empty file", "", true, kOk},
      {"missing file", "", false, kFileNotFound},
      {"one byte", "\x10", true, kOk},
      {"record length 0", SigFileBytes(0, {}, 600), true, kOk},
      {"negative record length", SigFileBytes(-300, {}, 600), true, kOk},
  };
  for (const Case& test : cases) {
    std::filesystem::remove(Host("c/bbs/sig0009.@@@"));
    if (test.create) {
      Write("sig0009.@@@", test.bytes);
    }
    SigFile sig;
    EXPECT_EQ(OpenSigFile(Dos("SIG0009.@@@"), sig), test.opened) << test.what;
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
  Write("sig0002.sec", std::string("\x05\x80\x7F", 3));
  std::vector<std::uint8_t> map;
  EXPECT_EQ(ReadSecurityMap(Dos("SIG0002.SEC"), 2, map), kOk);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0x05, 0x80}));
  // A file shorter than the map leaves the rest clear.
  EXPECT_EQ(ReadSecurityMap(Dos("SIG0002.SEC"), 5, map), kOk);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0x05, 0x80, 0x7F, 0, 0}));
  // A missing file gives an all-clear map of B bytes.
  map.assign(7, 0xFF);
  EXPECT_EQ(ReadSecurityMap(Dos("SIG0005.SEC"), 3, map), kFileNotFound);
  EXPECT_EQ(map, (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(SigFilesTest, ConferenceNamesAreCutOrPaddedAndMissingLinesBlank) {
  Write("SIG0000.lst",
        "General\r\nA name much longer than twenty-five\r\n\r\nUnix line\nlast line no end");
  std::vector<std::string> names;
  EXPECT_EQ(ReadConferenceNames(Dos("SIG0000.LST"), 7, names), kOk);
  const std::vector<std::string> expected = {
      "General                  ", "A name much longer than t", std::string(25, ' '),
      "Unix line                ", "last line no end         ", std::string(25, ' '),
      std::string(25, ' ')};
  EXPECT_EQ(names, expected);

  // Only the first N lines are taken.
  EXPECT_EQ(ReadConferenceNames(Dos("SIG0000.LST"), 2, names), kOk);
  EXPECT_EQ(names, (std::vector<std::string>{expected[0], expected[1]}));

  // A Ctrl-Z ends the text.
  Write("SIG0001.lst", "One\r\nTwo\r\n\x1AThree\r\n");
  EXPECT_EQ(ReadConferenceNames(Dos("SIG0001.LST"), 3, names), kOk);
  EXPECT_EQ(names[1], "Two                      ");
  EXPECT_EQ(names[2], std::string(25, ' '));

  EXPECT_EQ(ReadConferenceNames(Dos("SIG0004.LST"), 2, names), kFileNotFound);
  EXPECT_EQ(names, (std::vector<std::string>{std::string(25, ' '), std::string(25, ' ')}));
}

TEST_F(SigFilesTest, AHugeConferenceNameListIsReadOnlyAsFarAsTheNamesReach) {
  // 800 MB, mostly a hole: three names, then one endless line of NUL bytes.
  Write("SIG0000.lst", "General\r\nChat\r\nFiles\r\n");
  std::filesystem::resize_file(Host("c/bbs/SIG0000.lst"), 800LL * 1024 * 1024);
  std::vector<std::string> names;
  // A read past the first block would fail: the names must come from it alone.
  InjectFault("read", kDeviceError, 1);
  EXPECT_EQ(ReadConferenceNames(Dos("SIG0000.LST"), 2, names), kOk);
  ClearFaults();
  EXPECT_EQ(names,
            (std::vector<std::string>{"General                  ", "Chat                     "}));
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory does not fit under the limit
  // In a process that may not use 256 MB, as the whole file would need.
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{256L * 1024 * 1024, 256L * 1024 * 1024};
    setrlimit(RLIMIT_AS, &limit);
    std::vector<std::string> limited;
    const int error = ReadConferenceNames(Dos("SIG0000.LST"), 3, limited);
    _exit(error == kOk && limited[2] == "Files                    " ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
  // A line longer than a block is cut to 25 characters; names the file does not hold are blank.
  Write("SIG0001.lst", "One\r\n" + std::string(300000, 'x') + "\r\nThree");
  EXPECT_EQ(ReadConferenceNames(Dos("SIG0001.LST"), 4, names), kOk);
  EXPECT_EQ(names, (std::vector<std::string>{"One                      ", std::string(25, 'x'),
                                             "Three                    ", std::string(25, ' ')}));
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
  EXPECT_EQ(SigFilePath("", 12345, ".lst"), "SIG2345.lst");
}

TEST(SigNumbers, AreFourDigitsCutToTheLastFour) {
  EXPECT_EQ(FourDigitSigNumber(0), "0000");
  EXPECT_EQ(FourDigitSigNumber(12), "0012");
  EXPECT_EQ(FourDigitSigNumber(9999), "9999");
  EXPECT_EQ(FourDigitSigNumber(12345), "2345");
}

}  // namespace
}  // namespace brmk
