/*
 * Builds a small BBS on disk for the tests and loads it into the global program state. The
 * constructor points drive C: at the temporary directory through BRMK_DRIVES and writes the
 * configuration, user, SIG, conference and DIR files, which refer to each other by DOS paths.
 * LoadIntoProgram then makes the node directory current and fills Program() from those files. The
 * environment variable, the current directory and Program() belong to the whole process, so two
 * live objects would disturb each other.
 */
#include "bkfiler/tests/filer_bbs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "bkfiler/program_state.h"
#include "common/dos_path.h"
#include "common/sig_files.h"
#include "common/srconfig.h"
#include "tests/support/bbs_builders.h"
#include "tests/support/dir_builders.h"

namespace brmk::bkfiler::test {

namespace b = brmk::builders;

namespace {

Conference FileConference(const std::string& name, const std::string& dir_lst) {
  Conference conference;
  conference.name = name;
  conference.dir_lst_path = dir_lst;
  return conference;
}

}  // namespace

FilerBbs::FilerBbs() : saved_directory_(std::filesystem::current_path().string()) {
  setenv("BRMK_DRIVES", ("C=" + dir_.path()).c_str(), 1);
  // The lines brmksm needs too, so that it can hand over to bkfiler on this BBS.
  const std::map<int, std::string> lines = {{1, "FILER TEST BBS"},
                                            {2, std::string(100, '-')},
                                            {3, "C:\\BBS"},
                                            {135, "C:\\BBS\\"},
                                            {154, "C:\\BBS\\QXUSERS.INF"},
                                            {170, "C:\\BBS\\SIGS\\SIG0000.@@@"},
                                            {171, "C:\\BBS\\SIGS\\SIG0000.lst"},
                                            {172, "C:\\BBS\\USERS"},
                                            {216, "C:\\BBS\\SIGS.DAT"},
                                            {222, "C:\\BBS\\"}};
  dir_.WriteFile("BBS/NODE1/SRCONFIG", b::SrconfigText(lines, 222));
  dir_.WriteBytes("BBS/SIGS.DAT", b::SigList({"Main", "Second"}));
  b::UserFields sysop;
  sysop.name = "SYSOP";
  sysop.extended_record = 1;
  dir_.WriteBytes("BBS/USERS", b::UsersRecord(sysop));
  dir_.WriteFile("BBS/QXUSERS.INF", std::string(b::kUserRecordBytes, ' '));
  dir_.WriteFile("BBS/SIGS/SIG0000.lst", b::TextLines({"Main", "", "Other"}));
  dir_.WriteBytes("BBS/NODEINFO.DAT", b::NodeInfo(std::vector<b::NodeRecord>(2)));

  Conference main = FileConference("Main", "C:\\BBS\\FILES\\MAIN.LST");
  main.dlpath_lst_path = "C:\\BBS\\FILES\\MAIN.DLP";
  main.public_upload_dir = "C:\\BBS\\DL\\UP\\";
  main.public_upload_dir_file = "C:\\BBS\\FILES\\UPLOAD.DIR";
  main.private_upload_dir = "C:\\BBS\\DL\\PRIV\\";
  main.private_upload_dir_file = "C:\\BBS\\FILES\\PRIVATE.DIR";
  // A conference's number is its place in this list, so the empty Conference{} must stay to keep
  // "Other" at number 2.
  dir_.WriteBytes(
      "BBS/SIGS/SIG0000.@@@",
      b::SigFile({main, Conference{}, FileConference("Other", "C:\\BBS\\FILES\\OTHER.LST")}));
  dir_.WriteBytes("BBS/SIGS/SIG0012.@@@",
                  b::SigFile({Conference{}, Conference{}, Conference{},
                              FileConference("Twelve", "C:\\BBS\\FILES\\SIG12.LST")}));
  dir_.WriteBytes("BBS/FILES/MAIN.LST",
                  b::DirList({{"C:\\BBS\\FILES\\UTILS.DIR", "C:\\BBS\\DL\\UTILS\\", "Utilities"},
                              {"C:\\BBS\\FILES\\GAMES.DIR", "C:\\BBS\\DL\\GAMES\\", "Games"}}));
  dir_.WriteBytes("BBS/FILES/MAIN.DLP", b::DownloadPathList({"C:\\BBS\\DL\\CD\\"}));
  dir_.WriteBytes("BBS/FILES/OTHER.LST",
                  b::DirList({{"C:\\BBS\\FILES\\OTHER.DIR", "C:\\BBS\\DL\\OTHER\\", "Other"}}));
  dir_.WriteBytes("BBS/FILES/SIG12.LST",
                  b::DirList({{"C:\\BBS\\FILES\\SIG12.DIR", "C:\\BBS\\DL\\SIG12\\", "Twelve"}}));
  // PRIVATE.DIR is left out although "Main" names it: the test of a missing DIR file needs it
  // absent.
  for (const char* dir_file : {"UTILS.DIR", "GAMES.DIR", "UPLOAD.DIR", "OTHER.DIR", "SIG12.DIR"}) {
    dir_.WriteFile(std::string("BBS/FILES/") + dir_file, DirText(Entries()));
  }
  for (const char* directory : {"UTILS", "GAMES", "UP", "PRIV", "CD", "OTHER", "SIG12"}) {
    dir_.MakeDir(std::string("BBS/DL/") + directory);
  }
}

FilerBbs::~FilerBbs() {
  // The members are destroyed after this body, so the process has already left the temporary
  // directory when dir_ goes.
  ResetProgram();
  std::filesystem::current_path(saved_directory_);
  unsetenv("BRMK_DRIVES");
}

// With the three entries of Entries() this gives 2 + 3 * 2 = 8 lines, the count the load test
// expects on the screen.
std::string FilerBbs::DirText(const std::vector<DirEntryText>& entries) {
  std::string text = "\r\n  FILES OF THE TEST BBS\r\n";
  for (const DirEntryText& entry : entries) {
    text += b::DirFileLine(entry.name, entry.size, entry.date, entry.description) + "\r\n" +
            b::DirContinuationLine("more about " + entry.name) + "\r\n";
  }
  return text;
}

std::vector<DirEntryText> FilerBbs::Entries() {
  // The file order differs from each sorted order, so a sort that did nothing would show: by name
  // APPLE, MANGO, ZEBRA; by size APPLE, ZEBRA, MANGO; by date MANGO, APPLE, ZEBRA.
  return {{"ZEBRA.ZIP", "1200", "05-01-03", "Zebra"},
          {"APPLE.ARJ", "90", "12-24-95", "Apple"},
          {"MANGO.LZH", "45000", "07-04-89", "Mango"}};
}

std::vector<DirEntryText> FilerBbs::EntriesByName() {
  const std::vector<DirEntryText> entries = Entries();
  return {entries[1], entries[2], entries[0]};
}

// A failed ASSERT returns from this function only and leaves Program() partly filled; called from
// SetUp, it also keeps the test body from running.
void FilerBbs::LoadIntoProgram() const {
  ResetProgram();
  // Must come before the configuration is read, because "SRCONFIG" below is a relative name.
  ASSERT_EQ(ChangeDosDirectory("C:\\BBS\\NODE1"), 0);
  ProgramState& state = Program();
  ASSERT_EQ(ReadFilerConfig("SRCONFIG", state.config).status, SrconfigStatus::kOk);
  state.sig_file_path = "C:\\BBS\\SIGS\\SIG0000.@@@";
  ASSERT_EQ(OpenSigFile(state.sig_file_path, state.sig), 0);
  state.attributes = AttributesFor(false);
}

}  // namespace brmk::bkfiler::test
