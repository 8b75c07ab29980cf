/*
 * Sets up DIR files whose listing is known in advance, and compares a finished list with that
 * listing line by line. The files have to be written before the program makes its list, which is
 * then handed over as text. Both halves use the same two entry constants, but the other lines are
 * spelled out twice, so a change to the files written needs a matching change in the expected
 * lines.
 */
#include "bkfiler/tests/file_list_fixture.h"

#include <regex>
#include <vector>

#include "tests/support/dir_builders.h"

namespace brmk::bkfiler::test {

namespace b = brmk::builders;

namespace {

// The colour code in this description is expected in the list unchanged, unlike those in the
// header lines.
const std::string kPkzLine = b::DirFileLine("PKZ204G.EXE", "202574", "07-15-93", "PKZIP @X0C2.04g");
const std::string kArjLine = b::DirFileLine("ARJ241.EXE", "1000", "11-20-94", "ARJ");

// A continuation line as the list shows it: its "|" a blank.
std::string Listed(const std::string& continuation) {
  // The bar is at index 31, so the line must have at least 32 characters.
  std::string line = continuation;
  line[31] = ' ';
  return line;
}

}  // namespace

void WriteListFixture(const FilerBbs& bbs) {
  bbs.Write("BBS/FILES/INTRO.TXT",
            b::TextLines({"@CLS@@X0EWelcome to the files", "%skip me", "@X0FEnjoy"}));
  bbs.Write(
      "BBS/FILES/UTILS.DIR",
      b::TextLines({"%C:\\BBS\\FILES\\INTRO.TXT", "", "@X0B  Filename     Size",
                    "%a hidden header line", "@X0E" + std::string(10, '\xC4'), kPkzLine,
                    b::DirContinuationLine("Zip and unzip"), "%a hidden entry line", kArjLine}) +
          "\x1a");
}

bool MatchesListFixture(const std::string& list) {
  std::vector<std::string> expected = {std::string(23, ' ') + "ALLFILES LIST FROM FILER TEST BBS",
                                       "",
                                       " ",
                                       "Main: 1) Utilities",
                                       std::string(18, '\xCD'),
                                       "Welcome to the files",
                                       "Enjoy",
                                       "",
                                       "  Filename     Size",
                                       std::string(10, '\xC4'),
                                       kPkzLine,
                                       Listed(b::DirContinuationLine("Zip and unzip")),
                                       kArjLine,
                                       "Other: 1) Other",
                                       std::string(15, '\xCD'),
                                       "",
                                       "  FILES OF THE TEST BBS"};
  for (const DirEntryText& entry : FilerBbs::Entries()) {
    expected.push_back(b::DirFileLine(entry.name, entry.size, entry.date, entry.description));
    expected.push_back(Listed(b::DirContinuationLine("more about " + entry.name)));
  }
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end = list.find("\r\n"); end != std::string::npos;
       at = end + 2, end = list.find("\r\n", at)) {
    lines.push_back(list.substr(at, end - at));
  }
  // `at` reaches the end only if the last line is closed by CR LF: "a\r\nb" stops at 3 of 4. Equal
  // counts also keep expected[i] in range.
  if (at != list.size() || lines.size() != expected.size()) {
    return false;
  }
  // The time differs from run to run, so only its form is checked; 32 blanks centre its 16
  // characters in 80 columns.
  const std::regex date_line(" {32}\\d\\d/\\d\\d/\\d\\d @ \\d\\d:\\d\\d");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 1 ? !std::regex_match(lines[i], date_line) : lines[i] != expected[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace brmk::bkfiler::test
